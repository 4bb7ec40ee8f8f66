#pragma once

#include "update/AtualizarBaseDados.h"

#include <QJsonValue>

// A database's backup, for the report's copia_seguranca: {"caminho",
// "bytes", "sha256", "segundos"} when it was taken, {"erro": why} when it
// failed, and null when none was asked or the turn never reached it.
QJsonValue JsonCopiaSeguranca(const ResultadoAtualizacao& resultado);
