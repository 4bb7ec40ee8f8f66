#pragma once

#include <memory>

// A TCP port of 127.0.0.1, picked by the system, that treats a connection
// as asked; closed when this goes. Raises when it cannot be set up. Built
// for Linux and for Windows (run under Wine, whose sockets are Linux's).
class PortaLocal {
public:
    enum class Comportamento {
        Recusa,   // bound but not listening: a SYN gets a reset
        Aceita,   // listening: the system completes connections into a queue nobody accepts
        IgnoraSyn // listening with a queue that is full: Linux drops further SYNs, as a firewall would
    };

    explicit PortaLocal(Comportamento comportamento);
    ~PortaLocal();
    PortaLocal(const PortaLocal&) = delete;
    PortaLocal& operator=(const PortaLocal&) = delete;

    int Porta() const { return porta_; }

private:
    struct Sockets;
    std::unique_ptr<Sockets> sockets_;
    int porta_ = 0;
};
