#pragma once

#include "update/EstadoInstalacao.h"

#include <QList>
#include <QString>
#include <QStringList>

// The run log's words for what LerEstadoInstalacao found.

// One part of the installation that a database lacks, named with its
// article, which carries its gender ("o procedimento V_IRS2_DO_SEL", "as
// linhas de IRS de 2026"), and its number, which the verb agrees with.
struct ParteEmFalta {
    enum class Numero { Singular, Plural };
    QString nome;
    Numero numero = Numero::Singular;
};

// What an incomplete installation lacks; empty for every other state.
QList<ParteEmFalta> DescreverEmFalta(const EstadoInstalacao& estado, const QString& idTabela);

// The parts' names, for a list in a report.
QStringList NomesDasPartes(const QList<ParteEmFalta>& partes);

// "falta o procedimento V_IRS2_DO_SEL", "faltam as linhas de IRS de 2026",
// "faltam … e …": the verb agrees with what is missing.
QString Faltam(const QList<ParteEmFalta>& emFalta);

// Each part of a set present that differs from what this version installs,
// as a clause ("o procedimento V_IRS2_DO_SEL difere do que esta versão
// instala"); for brackets without their header, how many; empty when none
// differs.
QStringList DescreverDiferencas(const EstadoInstalacao& estado, const QString& idTabela);

// "a, b e c".
QString EnumerarPartes(const QStringList& partes);

// One line of what the database holds of the carried installation, part by
// part, for the run log after a failure (read with PartesLidas::Todas).
QString DescreverEstado(const EstadoInstalacao& estado, const QString& idTabela);
