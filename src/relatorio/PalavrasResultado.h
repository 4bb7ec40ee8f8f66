#pragma once

#include <QString>

// A report's resultado ("ja_instalada") in words ("já instalada").
QString ResultadoEmPalavras(const QString& resultado);
