#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Consulta;

// Read-only questions about one database, through qryGeral in its
// transaction: what of the carried installation it holds, and who else is
// attached. They write nothing, so a pre-flight check can ask them too.

// How the set with the carried identifier stands in the database.
enum class SituacaoConjunto {
    Ausente,    // no V_IRS2 row with that identifier
    Completo,   // the carried rows, the carried legacy rows and procedure
    Incompleto, // the carried rows, but the legacy rows or the procedure differ
    Diferente,  // a set with that identifier whose rows are not the carried ones
};

struct EstadoInstalacao {
    SituacaoConjunto situacao = SituacaoConjunto::Ausente;
    bool legadoEmFalta = false;        // the year's V_IRS rows are not the carried ones
    bool procedimentoEmFalta = false;  // v_irs2_do_sel's source is not the carried one
};

// Compares the database with the carried script (its lines, as the runner
// holds them) and procedure text. Values are compared by what they are: a
// number by its value (966.00 and 966.0 agree), a text trimmed at its end;
// positions that the script fills from the server (a generator,
// CURRENT_DATE) are not compared. Raises the query's errors.
EstadoInstalacao LerEstadoInstalacao(Consulta& qryGeral, const QString& idTabela, const QStringList& linhasScript,
                                     const QString& textoProcedimento);

// The parts of the carried installation that the database lacks, in words
// for the run log ("as linhas de IRS de 2026", "o procedimento
// V_IRS2_DO_SEL"); empty when nothing is missing.
QStringList DescreverEmFalta(const EstadoInstalacao& estado, const QString& idTabela);

// One line of what the database holds of the carried installation, for the
// run log after a failure.
QString DescreverEstado(const EstadoInstalacao& estado, const QString& idTabela);

// Another attachment to the same database, as MON$ATTACHMENTS shows it. A
// user other than SYSDBA or the database's owner sees only their own.
struct LigacaoConcorrente {
    QString utilizador;
    QString endereco; // remote address; empty for an embedded attachment
    QString processo; // remote process, as the other client reports it
};

// Every user attachment but this one.
QList<LigacaoConcorrente> LerLigacoesConcorrentes(Consulta& qryGeral);

// "utilizador SYSDBA, endereço 127.0.0.1/34990, processo /usr/bin/isql-fb".
QString DescreverLigacao(const LigacaoConcorrente& ligacao);
