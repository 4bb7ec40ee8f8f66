#pragma once

#include <QString>

class Consulta;

// The checks' counts, through qryGeral in its transaction: read-only, so
// the pre-flight asks them as the update does. Each closes the query
// whatever happens.
bool ExisteTabelaIRS2(Consulta& qryGeral);
bool ModuloRegistado(Consulta& qryGeral);
bool ExisteTabelaAno(Consulta& qryGeral, const QString& idTabela);
// The set's brackets in V_IRS2_EX, by the column the listing procedure
// joins them on.
qint64 ContarEscaloesConjunto(Consulta& qryGeral, const QString& idTabela);
