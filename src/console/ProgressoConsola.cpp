#include "console/ProgressoConsola.h"

#include "relatorio/PalavrasResultado.h"

QString LinhaInicioTurno(qsizetype numero, qsizetype total, const QString& caminho)
{
    return QStringLiteral("[%1/%2] %3").arg(numero).arg(total).arg(caminho);
}

QString LinhaFimTurno(qsizetype numero, qsizetype total, const QString& caminho, ResultadoBase resultado,
                      qint64 duracaoMs)
{
    return QStringLiteral("%1: %2 (%3 ms)")
        .arg(LinhaInicioTurno(numero, total, caminho), ResultadoEmPalavras(resultado), QString::number(duracaoMs));
}
