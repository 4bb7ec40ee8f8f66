#include "db/ObterEntidade.h"

#include "db/Consulta.h"

QString ObterEntidade(Consulta& qryGeral)
{
    qryGeral.DefinirSQL(QStringLiteral("SELECT FIRST 1 NM_EMPRESA_EMP FROM U_EMPRESA"));
    qryGeral.AbrirLinhaUnica();
    const FecharAoSair fechar(qryGeral);
    return qryGeral.Texto(0);
}
