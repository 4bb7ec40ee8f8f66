#include "settings/DefinicoesFerramenta.h"
#include "settings/ChavesProduto.h"
#include "settings/RegistoWindows.h"

std::unique_ptr<Registo> CriarRegisto()
{
    return std::make_unique<RegistoWindows>();
}

QString OrigemRaiz(RaizRegisto raiz)
{
    return (raiz == RaizRegisto::MaquinaLocal ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                              : QStringLiteral("HKEY_CURRENT_USER"))
           + kChaveBaseDados + QString::fromUtf8(" (vista de 32 bits)");
}

// On Windows the tool's settings file lives beside the program only.
QStringList PastasSistemaDefinicoesFerramenta()
{
    return {};
}
