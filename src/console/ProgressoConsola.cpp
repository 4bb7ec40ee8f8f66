#include "console/ProgressoConsola.h"

#include "relatorio/PalavrasResultado.h"
#include "console/MotivoEmPalavras.h"

QString LinhaInicioTurno(qsizetype numero, qsizetype total, const QString& caminho)
{
    return QStringLiteral("[%1/%2] %3").arg(numero).arg(total).arg(caminho);
}

QString LinhaFimTurno(qsizetype numero, qsizetype total, const QString& caminho, ResultadoBase resultado,
                      qint64 duracaoMs, const std::optional<FalhaTurno>& falha)
{
    QString palavras = ResultadoEmPalavras(resultado);
    if (falha)
        palavras += QStringLiteral(", ") + MotivoEmPalavras(falha->motivo);
    return QStringLiteral("%1: %2 (%3 ms)")
        .arg(LinhaInicioTurno(numero, total, caminho), palavras, QString::number(duracaoMs));
}
