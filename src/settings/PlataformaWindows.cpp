#include "settings/DefinicoesFerramenta.h"
#include "settings/RegistoWindows.h"

std::unique_ptr<Registo> CriarRegisto()
{
    return std::make_unique<RegistoWindows>();
}

// On Windows the tool's settings file lives beside the program only.
QStringList PastasSistemaDefinicoesFerramenta()
{
    return {};
}
