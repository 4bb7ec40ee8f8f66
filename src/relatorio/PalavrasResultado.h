#pragma once

#include "update/ResultadoBase.h"

#include <QJsonObject>
#include <QString>

// An outcome as the report's resultado names it: "atualizada",
// "ja_instalada", "nao_tentada", "seria_atualizada"…
QString TextoResultado(ResultadoBase resultado);

// The report's resumo before any database: every resultado of its mode
// (the pre-flight's or the run's), each at 0.
QJsonObject ResumoEmZero(bool verificacao);

// A report's resultado ("ja_instalada") in words ("já instalada").
QString ResultadoEmPalavras(const QString& resultado);
QString ResultadoEmPalavras(ResultadoBase resultado);
