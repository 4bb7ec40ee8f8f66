#include "relatorio/PalavrasResultado.h"

QString TextoResultado(ResultadoBase resultado)
{
    switch (resultado) {
    case ResultadoBase::Atualizada:
        return QStringLiteral("atualizada");
    case ResultadoBase::JaInstalada:
        return QStringLiteral("ja_instalada");
    case ResultadoBase::Falhou:
        return QStringLiteral("falhou");
    case ResultadoBase::NaoTentada:
        return QStringLiteral("nao_tentada");
    case ResultadoBase::Desconhecido:
        return QStringLiteral("desconhecido");
    case ResultadoBase::Ignorada:
        return QStringLiteral("ignorada");
    case ResultadoBase::SeriaAtualizada:
        return QStringLiteral("seria_atualizada");
    case ResultadoBase::Falharia:
        return QStringLiteral("falharia");
    }
    return QStringLiteral("falhou");
}

QString ResultadoEmPalavras(const QString& resultado)
{
    if (resultado == QStringLiteral("ja_instalada"))
        return QString::fromUtf8("já instalada");
    if (resultado == QStringLiteral("seria_atualizada"))
        return QStringLiteral("seria atualizada");
    if (resultado == QStringLiteral("falharia"))
        return QString::fromUtf8("não seria atualizada");
    return resultado;
}

QString ResultadoEmPalavras(ResultadoBase resultado)
{
    return ResultadoEmPalavras(TextoResultado(resultado));
}

QJsonObject ResumoEmZero(bool verificacao)
{
    const QList<ResultadoBase> resultados =
        verificacao ? QList<ResultadoBase>{ResultadoBase::SeriaAtualizada, ResultadoBase::JaInstalada,
                                           ResultadoBase::Falharia, ResultadoBase::Ignorada}
                    : QList<ResultadoBase>{ResultadoBase::Atualizada,  ResultadoBase::JaInstalada,
                                           ResultadoBase::Falhou,      ResultadoBase::NaoTentada,
                                           ResultadoBase::Desconhecido, ResultadoBase::Ignorada};
    QJsonObject resumo;
    for (const ResultadoBase resultado : resultados)
        resumo.insert(TextoResultado(resultado), 0);
    return resumo;
}
