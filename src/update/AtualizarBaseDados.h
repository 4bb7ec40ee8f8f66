#pragma once

#include <QString>

class Consulta;
class Ligacao;
class ScriptSQL;

// The three checks, through qryGeral; each closes the query whatever happens.
bool ExisteTabelaIRS2(Consulta& qryGeral);
bool ModuloRegistado(Consulta& qryGeral);
bool ExisteTabelaAno(Consulta& qryGeral, const QString& idTabela);

// Writes the set into the database the connection is open to, when it may:
// true only when the script ran to its end and the final commit succeeded.
// Every outcome is in the run log.
bool AtualizarBaseDados(Ligacao& ligacao, Consulta& qryGeral, ScriptSQL& script, bool sobrepor,
                        const QString& idTabela, const QString& emailSuporte);
