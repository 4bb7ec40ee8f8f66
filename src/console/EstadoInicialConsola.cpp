#include "console/EstadoInicialConsola.h"

#include "update/DescricaoInstalacao.h"

#include <QJsonArray>

namespace {

QString Situacao(SituacaoConjunto situacao)
{
    switch (situacao) {
    case SituacaoConjunto::Ausente:
        return QStringLiteral("ausente");
    case SituacaoConjunto::Completo:
        return QStringLiteral("completa");
    case SituacaoConjunto::Incompleto:
        return QStringLiteral("a completar");
    case SituacaoConjunto::EscaloesSemCabecalho:
        return QString::fromUtf8("escalões sem tabela");
    case SituacaoConjunto::Diferente:
        break;
    }
    return QStringLiteral("diferente");
}

QStringList Diferencas(const EstadoInstalacao& estado, const QString& idTabela)
{
    return estado.situacao == SituacaoConjunto::Incompleto ? NomesDasPartes(DescreverEmFalta(estado, idTabela))
                                                           : DescreverDiferencas(estado, idTabela);
}

} // namespace

QJsonObject JsonEstadoInicial(const EstadoInstalacao& estado, const QString& idTabela)
{
    return QJsonObject{
        {QStringLiteral("situacao"), Situacao(estado.situacao)},
        {QStringLiteral("diferencas"), QJsonArray::fromStringList(Diferencas(estado, idTabela))},
    };
}
