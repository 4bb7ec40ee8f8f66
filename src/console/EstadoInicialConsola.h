#pragma once

#include "update/EstadoInstalacao.h"

#include <QJsonObject>
#include <QString>

// What a run found of the set in a database, for the report's
// estado_inicial: {"situacao": "ausente" | "completa" | "a completar" |
// "diferente" | "escalões sem tabela", "diferencas": [what is missing or differs, in words]}.
QJsonObject JsonEstadoInicial(const EstadoInstalacao& estado, const QString& idTabela);
