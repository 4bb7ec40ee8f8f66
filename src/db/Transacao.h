#pragma once

#include "db/BlocoParametros.h"

#include <QString>
#include <chrono>
#include <ibase.h>

class AnexoBaseDados;
struct EstadoCliente;

// trnIRS: read-write, read committed with record versions, no wait; other
// transactions of the same connection may add reservations or a wait.
class Transacao {
public:
    explicit Transacao(AnexoBaseDados& anexo, OpcoesTransacao opcoes = {});
    ~Transacao(); // rolls back what is still active
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    bool Ativa() const;
    bool IniciadaExplicitamente() const;
    bool TemTrabalhoPorConfirmar() const;
    // The script runner's mark after it executed statements (they may
    // have changed data the transaction has not committed yet).
    void MarcarTrabalhoPorConfirmar();

    // Explicit start; raises when already started explicitly. A transaction
    // that a query or statement started goes on, now as explicit.
    void Iniciar();
    void IniciarSeInativa(); // implicit start, as a statement or query needs it
    void Confirmar();        // commit, not retaining; inactive: nothing
    // Commit retaining: the work is durable and visible to others, and the
    // transaction goes on with its context, its reservations included; no
    // work is left to commit. Inactive: nothing.
    void ConfirmarRetendo();
    void Reverter();         // roll back, not retaining; inactive: nothing

    // No parameters, no result set; starts the transaction when inactive.
    // A "COMMIT" or "ROLLBACK" executed here ends the transaction: the next
    // statement starts a new one.
    void ExecutarImediato(const QString& sql);

    // Every later start, explicit or implicit (after a COMMIT statement),
    // reserves these tables for protected write; an empty list ends that.
    void DefinirReservas(const QStringList& tabelas) { opcoes_.reservas = tabelas; }

    isc_tr_handle* Handle() { return &handle_; }

    // For a transaction that ended without this object: its attachment
    // closed or was lost. Drops the handle and both flags, and calls
    // nothing, since there is nothing left to call.
    void Esquecer();

private:
    // A wait for locks is the server's answer taking long, not silence.
    std::chrono::seconds Folga() const;
    void MarcarSeIncerta(const EstadoCliente& estado);

    AnexoBaseDados& anexo_;
    OpcoesTransacao opcoes_;
    isc_tr_handle handle_ = 0;
    bool explicita_ = false;
    bool trabalhoPorConfirmar_ = false;
};
