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
    // What this program leaves when it stops after the set's COMMIT: the
    // carried rows and procedure, and none of the carried legacy rows (their
    // section is one commit). The legacy section alone completes it.
    Incompleto,
    // Any other state with the set present: someone else's work, or another
    // tool's, and never rewritten without being asked.
    Diferente,
};

// The year's legacy rows of V_IRS against the carried ones.
enum class SituacaoLegado {
    Iguais,     // the same rows
    Ausentes,   // not one of the carried rows
    Diferentes, // some of them, or others besides
};

struct EstadoInstalacao {
    SituacaoConjunto situacao = SituacaoConjunto::Ausente;
    // With the set present, each part against what this version installs.
    bool conjuntoDifere = false; // the set's V_IRS2 and V_IRS2_EX rows
    SituacaoLegado legado = SituacaoLegado::Iguais;
    bool procedimentoDifere = false; // v_irs2_do_sel's source

    // As the carried installation leaves a database.
    static EstadoInstalacao Instalada() { return {SituacaoConjunto::Completo, false, SituacaoLegado::Iguais, false}; }
};

// Compares the database with the carried script (its lines, as the runner
// holds them) and procedure text. Values are compared by what they are: a
// number by its value (966.00 and 966.0 agree), a text trimmed at its end;
// positions that the script fills from the server (a generator,
// CURRENT_DATE) are not compared. Raises the query's errors.
EstadoInstalacao LerEstadoInstalacao(Consulta& qryGeral, const QString& idTabela, const QStringList& linhasScript,
                                     const QString& textoProcedimento);

// What an incomplete installation lacks, in words for the run log ("as
// linhas de IRS de 2026"); empty for every other state.
QStringList DescreverEmFalta(const EstadoInstalacao& estado, const QString& idTabela);

// "falta o procedimento V_IRS2_DO_SEL", "faltam as linhas de IRS de 2026",
// "faltam … e …": the verb agrees with what is missing.
QString Faltam(const QStringList& emFalta);

// Each part of a set present that differs from what this version installs,
// as a clause ("o procedimento V_IRS2_DO_SEL difere do que esta versão
// instala"); empty when none does.
QStringList DescreverDiferencas(const EstadoInstalacao& estado, const QString& idTabela);

// "a, b e c".
QString EnumerarPartes(const QStringList& partes);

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

// "utilizador SYSDBA, endereço 127.0.0.1/34990, processo /usr/bin/isql-fb",
// each as TextoVisivel shows it: any client names its own process.
QString DescreverLigacao(const LigacaoConcorrente& ligacao);
