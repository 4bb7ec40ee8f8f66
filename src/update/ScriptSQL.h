#pragma once

#include "update/DivisorInstrucoes.h"

#include <QString>
#include <QStringList>
#include <functional>

class PedidoInterrupcao;
class Transacao;

// A script runner: an SQL text held as lines, cut into statements and
// executed in order in its transaction. Each statement passes the statement
// hook before anything of its stretch reaches the server; the INSERT, UPDATE
// and DELETE statements between two others then go together, in blocks
// (LoteInstrucoes), and every other statement on its own. A COMMIT commits
// retaining: what the transaction reserved stays reserved, with no moment
// between two stretches in which another transaction could take it; the
// caller ends the transaction, unless the script's last statement is a
// COMMIT: that one ends it.
class ScriptSQL {
public:
    using GanchoInstrucao = std::function<void(ScriptSQL& Sender, QString& Statement, bool& SkipIt)>;
    using ProcessarEventos = std::function<void()>;

    explicit ScriptSQL(Transacao& transacao);

    QStringList& SQL() { return sql_; }
    const QStringList& SQL() const { return sql_; }

    GanchoInstrucao OnStatement;
    // Called after each statement.
    ProcessarEventos EntreInstrucoes;
    // Called once each COMMIT statement has committed.
    std::function<void()> AposConfirmar;
    // Off: every statement in a call of its own.
    bool EmBlocos = true;
    // The run's request to stop; none: the script runs to its end.
    const PedidoInterrupcao* Paragem = nullptr;

    // Runs every statement; the first error ends it. A stop asked for
    // through Paragem stops it after the statement in progress, with
    // Interrupcao.
    void Execute();

private:
    Transacao& transacao_;
    QStringList sql_;
};
