#include "settings/ChavesProduto.h"
#include "settings/Definicoes.h"
#include "settings/Registo.h"

QString LerCaminhoBD(Registo& registo)
{
    if (!registo.AbrirChave(kChaveBaseDados))
        return {};
    return registo.LerTexto(QStringLiteral("Caminho"));
}

// Each path stays as written, blanks included: it is the server's to read.
QStringList LerBasesDados(Registo& registo)
{
    return LerCaminhoBD(registo).split(u';', Qt::SkipEmptyParts);
}
