#pragma once

#include "update/MotivoFalha.h"

#include <QString>

// A reason in a few words, for a progress line and the closing summary:
// "módulo de vencimentos não registado".
QString MotivoEmPalavras(MotivoFalha motivo);
