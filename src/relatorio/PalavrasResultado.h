#pragma once

#include "update/ResultadoBase.h"

#include <QString>

// An outcome as the report's resultado names it: "atualizada",
// "ja_instalada", "nao_tentada", "seria_atualizada"…
QString TextoResultado(ResultadoBase resultado);

// A report's resultado ("ja_instalada") in words ("já instalada").
QString ResultadoEmPalavras(const QString& resultado);
QString ResultadoEmPalavras(ResultadoBase resultado);
