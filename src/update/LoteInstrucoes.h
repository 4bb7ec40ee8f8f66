#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class PedidoInterrupcao;
class Transacao;

// The screened statements of one stretch of a script between two statements
// that cannot stand inside a block (a COMMIT, for one), sent to the server
// as few EXECUTE BLOCKs as its limits allow: one call for many statements.
// A block is one statement to the server, which undoes all of it when it
// fails; its statements then run one by one, so that the error and what
// stays in the transaction are those of running them one by one.
class LoteInstrucoes {
public:
    // A failure met after a stop was asked through `paragem` is not retried.
    explicit LoteInstrucoes(Transacao& transacao, const PedidoInterrupcao* paragem = nullptr)
        : transacao_(transacao), paragem_(paragem)
    {
    }

    // INSERT, UPDATE and DELETE, which a block can hold as they are.
    static bool Agrupavel(const QString& instrucao);

    // The stretch's transaction starts with its first statement, as it
    // would when that statement ran: what the transaction reserves is
    // reserved from then on.
    void Acrescentar(const QString& instrucao);
    // Sends what is pending, in blocks, and empties.
    void Executar();
    // Sends what is pending one statement per call, and empties, also
    // when one fails.
    void ExecutarUmAUm();
    // Whether anything sent has run since the last Confirmado.
    bool Executou() const { return executou_; }
    // What ran is committed.
    void Confirmado() { executou_ = false; }

private:
    void ExecutarUmAUm(QStringList instrucoes);

    Transacao& transacao_;
    const PedidoInterrupcao* paragem_;
    QStringList pendentes_;
    bool executou_ = false;
};

// One call's text and the statements it carries.
struct BlocoExecucao {
    QString texto;
    qsizetype primeira;
    qsizetype quantas;
};

// The calls that carry the statements, in order: blocks within the limits
// that Firebird 2.x and later servers put on one statement, and a statement
// that shares its call with no other as it is.
std::vector<BlocoExecucao> BlocosDeExecucao(const QStringList& instrucoes);
