#include "PortaLocal.h"

#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
using Descritor = SOCKET;
constexpr Descritor kSemDescritor = INVALID_SOCKET;
void Fechar(Descritor s) { closesocket(s); }
#else
using Descritor = int;
constexpr Descritor kSemDescritor = -1;
void Fechar(Descritor s) { close(s); }
#endif

[[noreturn]] void Falhar(const char* passo)
{
    throw std::runtime_error(std::string("PortaLocal: ") + passo + " failed");
}

sockaddr_in Loopback(int porta)
{
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = htons(static_cast<unsigned short>(porta));
    return endereco;
}

// Waits, at most 30 s, until the socket is readable (a listener: a
// connection is in its queue).
bool Legivel(Descritor s)
{
#ifdef _WIN32
    fd_set leitura;
    FD_ZERO(&leitura);
    FD_SET(s, &leitura);
    timeval espera{30, 0};
    return select(0, &leitura, nullptr, nullptr, &espera) == 1;
#else
    pollfd p{s, POLLIN, 0};
    return poll(&p, 1, 30000) == 1;
#endif
}

} // namespace

struct PortaLocal::Sockets {
#ifdef _WIN32
    Sockets()
    {
        WSADATA dados;
        if (WSAStartup(MAKEWORD(2, 2), &dados) != 0)
            Falhar("WSAStartup");
    }
#endif
    ~Sockets()
    {
        if (enchimento != kSemDescritor)
            Fechar(enchimento);
        if (escuta != kSemDescritor)
            Fechar(escuta);
#ifdef _WIN32
        WSACleanup();
#endif
    }
    Descritor escuta = kSemDescritor;
    Descritor enchimento = kSemDescritor; // the connection that fills the queue
};

PortaLocal::PortaLocal(Comportamento comportamento) : sockets_(std::make_unique<Sockets>())
{
    sockets_->escuta = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (sockets_->escuta == kSemDescritor)
        Falhar("socket");
    sockaddr_in endereco = Loopback(0);
    socklen_t tamanho = sizeof endereco;
    if (bind(sockets_->escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0
        || getsockname(sockets_->escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0)
        Falhar("bind");
    porta_ = ntohs(endereco.sin_port);
    if (comportamento == Comportamento::Recusa)
        return;
    // Linux holds one connection more than the backlog in the queue.
    if (listen(sockets_->escuta, comportamento == Comportamento::IgnoraSyn ? 0 : 16) != 0)
        Falhar("listen");
    if (comportamento == Comportamento::Aceita)
        return;
    sockets_->enchimento = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const sockaddr_in destino = Loopback(porta_);
    if (sockets_->enchimento == kSemDescritor
        || connect(sockets_->enchimento, reinterpret_cast<const sockaddr*>(&destino), sizeof destino) != 0)
        Falhar("connect");
    // The client's end is up when the server's may still be on its way into
    // the queue; a SYN that came first would still be answered.
    if (!Legivel(sockets_->escuta))
        Falhar("filling the queue");
}

PortaLocal::~PortaLocal() = default;
