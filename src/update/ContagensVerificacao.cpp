#include "update/ContagensVerificacao.h"

#include "db/Consulta.h"

namespace {

// The count of a check, with the query closed again however the open ends.
qint64 Contar(Consulta& qryGeral, const QString& sql)
{
    qryGeral.DefinirSQL(sql);
    const FecharAoSair fechar(qryGeral);
    qryGeral.AbrirValorInteiro();
    return qryGeral.Inteiro(0);
}

} // namespace

bool ExisteTabelaIRS2(Consulta& qryGeral)
{
    return Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'V_IRS2'"))
           > 0;
}

bool ModuloRegistado(Consulta& qryGeral)
{
    return Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM NTQ$MODULE WHERE DS_MODULE = 'V'")) > 0;
}

bool ExisteTabelaAno(Consulta& qryGeral, const QString& idTabela)
{
    return Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM V_IRS2 WHERE ID_TBLIRS2_IRS = ") + idTabela) > 0;
}

qint64 ContarEscaloesConjunto(Consulta& qryGeral, const QString& idTabela)
{
    return Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM V_IRS2_EX WHERE ID_TBLIRS2_IRS = ") + idTabela);
}
