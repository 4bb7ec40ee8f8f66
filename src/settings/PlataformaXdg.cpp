#include "settings/DefinicoesFerramenta.h"
#include "settings/PastasConfiguracao.h"
#include "settings/RegistoFicheiros.h"

namespace {

const QString kFicheiroRegisto = QStringLiteral("/NTQ/registry.reg");

} // namespace

std::unique_ptr<Registo> CriarRegisto()
{
    return std::make_unique<RegistoFicheiros>(PastaConfiguracaoMaquina() + kFicheiroRegisto,
                                              PastaConfiguracaoUtilizador() + kFicheiroRegisto);
}

QString OrigemRaiz(RaizRegisto raiz)
{
    return (raiz == RaizRegisto::MaquinaLocal ? PastaConfiguracaoMaquina() : PastaConfiguracaoUtilizador())
           + kFicheiroRegisto;
}

QStringList PastasSistemaDefinicoesFerramenta()
{
    return {PastaConfiguracaoMaquina() + QStringLiteral("/NTQ")};
}
