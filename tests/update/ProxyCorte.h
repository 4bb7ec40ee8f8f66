#pragma once

#include "EscutaLocal.h"

#include <atomic>
#include <functional>
#include <thread>

// A loopback TCP proxy between the client and the Firebird server, on a
// port of its own. It counts the client's requests, one per turn: what the
// client sends from the first piece after the server's last answer is one
// request, however the pieces of a large packet arrive (their split varies
// with the machine's load, and a count of pieces would shift from run to
// run). At the request chosen it fails: the request never reaches the server, the
// optional action runs (killing the server, for one) and both sides of
// every connection are closed, as a cut cable or a dead server leaves them.
class ProxyCorte {
public:
    explicit ProxyCorte(int portaServidor);
    ~ProxyCorte();
    ProxyCorte(const ProxyCorte&) = delete;
    ProxyCorte& operator=(const ProxyCorte&) = delete;

    int Porta() const { return escuta_.Porta(); }
    void DefinirPortaServidor(int porta) { portaServidor_ = porta; }

    // Fails at request n (from 1) counted from now; 0 counts without failing.
    void FalharNoPedido(int n, std::function<void()> accao = {});
    int Pedidos() const { return pedidos_; }
    // Waits until every connection through the proxy is closed: a client
    // may send its last request and hang up without waiting for the answer,
    // and the failure (the action included) must be over before the test
    // looks at the database.
    void EsperarSemLigacoes() const;
    bool Falhou() const { return falhou_; }

private:
    void Correr();

    EscutaLocal escuta_;
    std::atomic<int> portaServidor_;
    std::atomic<int> pedidos_{0};
    std::atomic<int> falharEm_{0};
    std::atomic<bool> falhou_{false};
    std::atomic<bool> parar_{false};
    std::atomic<int> abertas_{0};
    std::function<void()> accao_;
    std::thread fio_;
};
