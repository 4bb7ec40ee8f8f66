#pragma once

#include "BasePayroll.h"
#include "DefinicoesTeste.h"

#include <QJsonObject>
#include <QString>
#include <memory>

// Payroll databases in the states that a first run, a later product or the
// original tool leave set 2026011 in, made through the real console program.
enum class EstadoConjunto {
    Nova,                  // never updated
    Completa,              // updated once by this version
    ProcedimentoPosterior, // updated, then v_irs2_do_sel redefined by a later product
    MeioCaminho,           // this program's half-way state: the set and the procedure, the legacy rows as they were
    MeioCaminhoOriginal,   // the set and the new legacy rows committed, the old procedure
    ComOutrasLinhas,       // a set 2026011 whose rows are not this version's
};

// The settings list only this database while it is made; list the test's
// databases afterwards.
// `variante` is the payroll fixture the state is made on.
std::unique_ptr<BasePayroll> BaseNoEstado(EstadoConjunto estado, const DefinicoesTeste& definicoes,
                                          VariantePayroll variante = {});

// What an update leaves in the tables and the procedure, without what the
// server fills in (the generators' keys, CURRENT_DATE): each table's rows
// sorted, NULL apart from '', and the procedure's source and parameters
// as stored.
QString ConteudoIRS(const BasePayroll& base);

// All of it, keys and dates included: what must stay exactly as it was
// where nothing may change.
QString InstantaneoIRS(const BasePayroll& base);

QJsonObject LerRelatorioJson(const QString& caminho);
