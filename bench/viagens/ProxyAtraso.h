#pragma once

#include "EscutaLocal.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A TCP proxy on 127.0.0.1 that holds every chunk for a fixed delay in each
// direction and counts round trips: one whenever the server answers what the
// client sent since the server last spoke, which is what a synchronous
// client waits for. A last packet that gets no answer (the client's goodbye)
// costs no wait and counts nothing.
class ProxyAtraso {
public:
    ProxyAtraso(const std::string& destinoHost, int destinoPorta, int atrasoMs);
    ~ProxyAtraso();
    ProxyAtraso(const ProxyAtraso&) = delete;
    ProxyAtraso& operator=(const ProxyAtraso&) = delete;

    int Porta() const { return escuta_.Porta(); }
    // Round trips since the last call, over every connection.
    long TomarViagens() { return viagens_.exchange(0); }

private:
    struct Ligacao;
    void Aceitar();

    std::string destinoHost_;
    int destinoPorta_;
    int atrasoMs_;
    EscutaLocal escuta_;
    std::atomic<long> viagens_{0};
    std::atomic<bool> terminar_{false};
    std::thread aceitador_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Ligacao>> ligacoes_;
};
