#pragma once

#include "update/ResultadoBase.h"
#include "update/MotivoFalha.h"

#include <QString>
#include <optional>

// The lines that follow a run over several databases on a terminal's
// standard error: "[3/40] <caminho>" as a database's turn starts, and
// "[3/40] <caminho>: atualizada (412 ms)" as it ends, or with why it did
// not end complete: "[3/40] <caminho>: falhou, módulo de vencimentos não
// registado (412 ms)".
QString LinhaInicioTurno(qsizetype numero, qsizetype total, const QString& caminho);
QString LinhaFimTurno(qsizetype numero, qsizetype total, const QString& caminho, ResultadoBase resultado,
                      qint64 duracaoMs, const std::optional<FalhaTurno>& falha = std::nullopt);
