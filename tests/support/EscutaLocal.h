#pragma once

// A TCP socket listening on 127.0.0.1, on a port the system picks; closed
// when this goes. Raises when no port can be had.
class EscutaLocal {
public:
    EscutaLocal();
    ~EscutaLocal();
    EscutaLocal(const EscutaLocal&) = delete;
    EscutaLocal& operator=(const EscutaLocal&) = delete;

    int Socket() const { return socket_; }
    int Porta() const { return porta_; }

private:
    int socket_ = -1;
    int porta_ = 0;
};
