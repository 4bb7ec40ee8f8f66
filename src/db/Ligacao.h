#pragma once

#include "db/AnexoBaseDados.h"
#include "db/ParametrosLigacao.h"
#include "db/ServidorRemoto.h"
#include "shell/Erro.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class PedidoInterrupcao;
class ServidoresAlcancados;

// An attachment not tried: its server let the deadline run out earlier in
// the run, while this one waited to attach.
class ServidorSemRespostaNestaExecucao : public Erro {
public:
    ServidorSemRespostaNestaExecucao() : Erro(QString()) {}
};
class Transacao;

// IBConn: one connection to one database at a time, SQL dialect 3 and the
// character set ISO8859_1. Opening loads the client library that its
// parameters name, on that library's first use in the process.
class Ligacao : public AnexoBaseDados {
public:
    Ligacao();
    ~Ligacao(); // closes
    Ligacao(const Ligacao&) = delete;
    Ligacao& operator=(const Ligacao&) = delete;

    ParametrosLigacao& Parametros() { return parametros_; }
    const ParametrosLigacao& Parametros() const { return parametros_; }

    const QString& Path() const { return path_; }
    void DefinirPath(const QString& path) { path_ = path; }

    static QString CharacterSet() { return QStringLiteral("ISO8859_1"); }

    // The string handed to isc_attach_database, by protocol.
    QString TextoBaseDados() const;

    // Whether that string goes to the client in UTF-8, marked with
    // isc_dpb_utf8_filename: only to a client from 2.5 on (clienteUtf8), and
    // on Windows only when the ANSI code page cannot hold it, since there
    // the product sends its ANSI names as they are.
    static bool NomeEmUtf8(const QString& baseDados, bool clienteUtf8);

    // The connections of the process open now.
    static int Abertas();
    // Open and answering: one small information request to the server. A
    // connection the server dropped while it sat idle is open but not alive.
    bool Viva();
    // Attaches with the current settings; on failure raises ErroBD (or Erro
    // when the client can't be loaded) and stays closed. With a time limit,
    // a string that names a server (over TCP/IP, or "host:path" listed with
    // the local protocol) first reaches the server's port within that limit,
    // unless the servers of DefinirAlcancados already hold it.
    void Abrir();
    // A run's servers reached, for the time of the run; nullptr: each
    // attachment probes. Returns the one it replaces.
    ServidoresAlcancados* DefinirAlcancados(ServidoresAlcancados* alcancados)
    {
        return std::exchange(alcancados_, alcancados);
    }
    // Rolls back a transaction still open, then detaches; closed: nothing.
    // Ends closed also when that fails, and then raises the failure.
    void Fechar();

    // From another thread while one of this connection's calls waits on the
    // server: asks the server to cancel it, and the call then fails.
    // Nothing when closed, once closing has begun to detach, or with a
    // client older than 2.5.
    void CancelarOperacao();
    // From another thread, when the server has not answered a cancel: closes
    // the client's side of the connection without waiting for the server
    // (fb_cancel_abort), so the call in progress fails at once; the server
    // rolls back what was not committed when it sees the connection gone.
    // Nothing when closed, once closing has begun to detach, or with a
    // client older than 2.5.
    void CortarLigacao();
    // Whether the last attachment was cut so.
    bool Cortada() const { return cortada_; }

    // From the thread that keeps the deadline: the call in progress had no
    // answer in time. Marks the attachment as one whose server did not
    // answer, asks the stop of DefinirAvisoSemResposta, and asks the server
    // to cancel the call (nothing to cancel while attaching).
    void ExpirarChamada();
    // The request to stop a database's turn that a deadline run out asks;
    // nullptr: none. Returns the one it replaces.
    PedidoInterrupcao* DefinirAvisoSemResposta(PedidoInterrupcao* aviso);

    // The server that the settings reach for this path, if any.
    std::optional<ServidorRemoto> Servidor(const QString& path) const;
    // The run's servers (DefinirAlcancados) hold this path's server as one
    // that did not answer.
    bool ServidorSemRespostaNaExecucao(const QString& path) const;
    // Adds the current path's server to them.
    void MarcarServidorSemResposta();

    // The version the server (or the embedded engine) gave of itself on the
    // last attachment, once a read asked it; none from each attachment
    // until then. Kept after closing, for the turn's record.
    const std::optional<QString>& VersaoServidor() const { return versaoServidor_; }
    void DefinirVersaoServidor(std::optional<QString> versao) { versaoServidor_ = std::move(versao); }

    // trnIRS, the connection's default transaction.
    Transacao& TransacaoPadrao() { return *transacao_; }

private:
    ParametrosLigacao parametros_;
    QString path_;
    std::atomic<bool> cortada_{false};
    PedidoInterrupcao* avisoSemResposta_ = nullptr; // under mutexHandle_
    // The cancel and the cut come from another thread: they read the handle
    // and the client under it, and the attachment sets and clears them so.
    std::mutex mutexHandle_;
    bool aFechar_ = false; // detaching: no cancel may touch the handle, nor a cut of the engine's own
    ServidoresAlcancados* alcancados_ = nullptr;
    std::optional<QString> versaoServidor_;
    std::unique_ptr<Transacao> transacao_;
};
