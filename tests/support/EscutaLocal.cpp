#include "EscutaLocal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

EscutaLocal::EscutaLocal()
{
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ < 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    const int um = 1;
    setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (bind(socket_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 || listen(socket_, 16) != 0
        || getsockname(socket_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
        close(socket_);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    porta_ = ntohs(endereco.sin_port);
}

EscutaLocal::~EscutaLocal() { close(socket_); }
