#pragma once

#include <QString>
#include <QStringList>

class Consulta;

// A read-only question about one database, through qryGeral in its
// transaction: what of the carried installation it holds. It writes
// nothing, so a pre-flight check can ask it too. Its wording is in
// DescricaoInstalacao.h.

// How the set with the carried identifier stands in the database.
enum class SituacaoConjunto {
    Ausente,  // no V_IRS2 row with that identifier, and none of its brackets
    Completo, // the carried rows, the carried legacy rows and procedure
    // What this program leaves when it stops after the set's COMMIT: the
    // carried rows and procedure, and the year's legacy rows as they were
    // before, every one written before the set's header (their section is
    // one commit, after the header's). The legacy section alone completes it.
    Incompleto,
    // Any other state with the set present: someone else's work, or another
    // tool's, and never rewritten without being asked.
    Diferente,
    // No V_IRS2 row, but brackets of the set in V_IRS2_EX: writing the set
    // would add its own beside them.
    EscaloesSemCabecalho,
};

// The year's legacy rows of V_IRS against the carried ones.
enum class SituacaoLegado {
    Iguais, // the same rows
    // Other rows, every one written before the set's header
    // (RDB$RECORD_VERSION, the number of the transaction that wrote the
    // row): the database's own, as this program found them.
    AnterioresAoConjunto,
    Ausentes, // no row of the year at all: nothing tells whose deletion that was
    // Other rows, at least one written with or after the header (an
    // UPDATE gives a row a new number), or on a server that keeps no
    // such number.
    Diferentes,
};

// v_irs2_do_sel against the carried text as the server compiles it.
enum class SituacaoProcedimento {
    Igual,     // the same source, type and parameters
    Diferente, // any of them differs
    Ausente,
};

struct EstadoInstalacao {
    SituacaoConjunto situacao = SituacaoConjunto::Ausente;
    // Each part against what this version installs; with the set absent,
    // read only when all the parts were asked for.
    bool conjuntoDifere = false; // the set's V_IRS2 and V_IRS2_EX rows
    SituacaoLegado legado = SituacaoLegado::Iguais;
    SituacaoProcedimento procedimento = SituacaoProcedimento::Igual;
    qint64 escaloes = 0;     // the set's rows in V_IRS2_EX
    bool semVersoes = false; // the server keeps no RDB$RECORD_VERSION (before 3.0)
    // Whether deleting the set's V_IRS2 row takes its brackets with it: a
    // foreign key of V_IRS2_EX on the set's column, ON DELETE CASCADE.
    bool apagaEmCascata = true;

    // As the carried installation leaves a database.
    static EstadoInstalacao Instalada()
    {
        EstadoInstalacao estado;
        estado.situacao = SituacaoConjunto::Completo;
        return estado;
    }
};

// Which parts are read when the set is absent: for the checks, none
// (nothing of it is compared then); for a line of what the database now
// holds, all.
enum class PartesLidas { ComOConjunto, Todas };

// Compares the database with the carried script (its lines, as the runner
// holds them) and procedure text. Values are compared by what they are: a
// number by its value (966.00 and 966.0 agree), a text trimmed at its end,
// NULL as NULL, never as ''; positions that the script fills from the
// server (a generator, CURRENT_DATE) are not compared. The procedure is
// compared whole: its source, and its parameters with everything the
// server keeps of them, against what it keeps for the carried text.
// Raises the queries' errors.
EstadoInstalacao LerEstadoInstalacao(Consulta& qryGeral, const QString& idTabela, const QStringList& linhasScript,
                                     const QString& textoProcedimento, PartesLidas partes = PartesLidas::ComOConjunto);
