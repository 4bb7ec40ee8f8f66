#pragma once

#include "update/ResultadoBase.h"

#include <QString>

// The lines that follow a run over several databases on a terminal's
// standard error: "[3/40] <caminho>" as a database's turn starts, and
// "[3/40] <caminho>: atualizada (412 ms)" as it ends.
QString LinhaInicioTurno(qsizetype numero, qsizetype total, const QString& caminho);
QString LinhaFimTurno(qsizetype numero, qsizetype total, const QString& caminho, ResultadoBase resultado,
                      qint64 duracaoMs);
