#pragma once

#include "EscutaLocal.h"

#include <atomic>
#include <functional>
#include <thread>

// A TCP proxy on 127.0.0.1, on a port of its own, between a client and a
// server on this machine. Each chunk is held for a fixed delay (none by
// default) in each direction, chunks never waiting for one another's delay.
//
// It counts the client's turns two ways. A request is what the client sends
// from the first piece after the server's last answer, however the pieces of
// a large packet arrive (their split varies with the machine's load, and a
// count of pieces would shift from run to run). A round trip is the server
// answering what the client sent since the server last spoke, which is what
// a synchronous client waits for: a last packet that gets no answer (the
// client's goodbye) counts as a request but not as a round trip.
//
// At the request chosen it fails: the request never reaches the server, the
// optional action runs (killing the server, for one) and both sides of every
// connection are closed, as a cut cable or a dead server leaves them. Or it
// stalls there: the request reaches the server, and from then on nothing more
// passes on that connection in either direction while both stay open, as a
// server that stops answering (or a link that goes dark) leaves them; the
// server's answer to that request is lost. With `servidorParado` every
// connection stalls, those accepted later too, as a stopped server's kernel
// still accepts them.
class ProxyLocal {
public:
    explicit ProxyLocal(int portaServidor, int atrasoMs = 0);
    ~ProxyLocal();
    ProxyLocal(const ProxyLocal&) = delete;
    ProxyLocal& operator=(const ProxyLocal&) = delete;

    int Porta() const { return escuta_.Porta(); }
    void DefinirPortaServidor(int porta) { portaServidor_ = porta; }

    // Fails at request n (from 1) counted from now; 0 counts without failing.
    void FalharNoPedido(int n, std::function<void()> accao = {});
    // Stalls at the n-th request (from 1) of the first connection, opened
    // from now on, that makes that many, after passing it on.
    void ParalisarNoPedido(int n, bool servidorParado);
    int Pedidos() const { return pedidos_; }
    bool Paralisou() const { return paralisou_; }
    bool Falhou() const { return falhou_; }
    // Round trips since the last call, over every connection.
    long TomarViagens() { return viagens_.exchange(0); }
    // Connections accepted since construction, a probe's that sent nothing
    // included.
    int Aceites() const { return aceites_; }
    // Waits until every connection through the proxy is closed: a client
    // may send its last request and hang up without waiting for the answer,
    // and the failure (the action included) must be over before the test
    // looks at the database.
    void EsperarSemLigacoes() const;

private:
    void Correr();

    EscutaLocal escuta_;
    std::atomic<int> portaServidor_;
    const int atrasoMs_;
    std::atomic<int> pedidos_{0};
    std::atomic<int> falharEm_{0};
    std::atomic<bool> falhou_{false};
    std::atomic<int> paralisarEm_{0};
    std::atomic<bool> paralisarTodas_{false};
    std::atomic<bool> paralisou_{false};
    std::atomic<long> viagens_{0};
    std::atomic<bool> parar_{false};
    std::atomic<int> abertas_{0};
    std::atomic<int> aceites_{0};
    std::function<void()> accao_;
    std::thread fio_;
};
