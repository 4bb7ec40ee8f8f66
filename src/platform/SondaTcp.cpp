#include "platform/SondaTcp.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

using Relogio = std::chrono::steady_clock;

#ifdef _WIN32
using Descritor = SOCKET;
constexpr Descritor kSemDescritor = INVALID_SOCKET;

// Winsock counts its users; every thread that resolves or connects is one.
class UsoRede {
public:
    UsoRede()
    {
        WSADATA dados;
        iniciada_ = WSAStartup(MAKEWORD(2, 2), &dados) == 0;
    }
    ~UsoRede()
    {
        if (iniciada_)
            WSACleanup();
    }
    UsoRede(const UsoRede&) = delete;
    UsoRede& operator=(const UsoRede&) = delete;

private:
    bool iniciada_ = false;
};
#else
using Descritor = int;
constexpr Descritor kSemDescritor = -1;

struct UsoRede {};
#endif

class Socket {
public:
    explicit Socket(const addrinfo& endereco)
        : descritor_(socket(endereco.ai_family, endereco.ai_socktype, endereco.ai_protocol))
    {
    }
    ~Socket()
    {
        if (descritor_ == kSemDescritor)
            return;
#ifdef _WIN32
        closesocket(descritor_);
#else
        close(descritor_);
#endif
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    Descritor Valor() const { return descritor_; }

private:
    Descritor descritor_;
};

// The resolver's answer, shared with its thread, which may outlive a caller
// whose limit passed and then frees the addresses itself.
struct Resolucao {
    std::mutex mutex;
    std::condition_variable feita;
    bool pronta = false;
    addrinfo* enderecos = nullptr;

    ~Resolucao()
    {
        if (enderecos != nullptr)
            freeaddrinfo(enderecos);
    }
};

addrinfo* Resolver(const std::string& maquina, const std::string& servico)
{
    addrinfo pistas{};
    pistas.ai_family = AF_UNSPEC;
    pistas.ai_socktype = SOCK_STREAM;
    pistas.ai_protocol = IPPROTO_TCP;
    addrinfo* enderecos = nullptr;
    if (getaddrinfo(maquina.c_str(), servico.c_str(), &pistas, &enderecos) == 0)
        return enderecos;
    enderecos = nullptr;
    if (servico == "gds_db" && getaddrinfo(maquina.c_str(), "3050", &pistas, &enderecos) == 0)
        return enderecos;
    return nullptr;
}

std::shared_ptr<Resolucao> ResolverEmFundo(const std::string& maquina, const std::string& servico)
{
    auto resolucao = std::make_shared<Resolucao>();
    std::thread([resolucao, maquina, servico] {
        [[maybe_unused]] const UsoRede rede;
        addrinfo* enderecos = Resolver(maquina, servico);
        const std::lock_guard bloqueio(resolucao->mutex);
        resolucao->enderecos = enderecos;
        resolucao->pronta = true;
        resolucao->feita.notify_all();
    }).detach();
    return resolucao;
}

enum class Tentativa { Aceite, Recusada, Esgotada };

bool SemBloqueio(const Socket& s)
{
#ifdef _WIN32
    u_long sim = 1;
    // FIONBIO is an unsigned value that winsock's long parameter takes as is.
    return ioctlsocket(s.Valor(), static_cast<long>(FIONBIO), &sim) == 0;
#else
    const int opcoes = fcntl(s.Valor(), F_GETFL);
    return opcoes >= 0 && fcntl(s.Valor(), F_SETFL, opcoes | O_NONBLOCK) == 0;
#endif
}

bool LigacaoEmCurso()
{
#ifdef _WIN32
    return WSAGetLastError() == WSAEWOULDBLOCK;
#else
    return errno == EINPROGRESS || errno == EINTR;
#endif
}

// Waits for a connection in progress to end, at most until prazo.
Tentativa EsperarLigacao(const Socket& s, Relogio::time_point prazo)
{
    for (;;) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - Relogio::now());
        if (resta.count() <= 0)
            return Tentativa::Esgotada;
#ifdef _WIN32
        // select, not WSAPoll: WSAPoll misses a refused connection on
        // Windows before 10 2004.
        fd_set escrita;
        fd_set excecao;
        FD_ZERO(&escrita);
        FD_ZERO(&excecao);
        FD_SET(s.Valor(), &escrita);
        FD_SET(s.Valor(), &excecao);
        timeval espera{static_cast<long>(resta.count() / 1000), static_cast<long>(resta.count() % 1000 * 1000)};
        const int prontos = select(0, nullptr, &escrita, &excecao, &espera);
        if (prontos == SOCKET_ERROR)
            return Tentativa::Recusada;
        if (prontos == 0)
            continue;
        return FD_ISSET(s.Valor(), &escrita) ? Tentativa::Aceite : Tentativa::Recusada;
#else
        pollfd p{s.Valor(), POLLOUT, 0};
        const int prontos = poll(&p, 1, static_cast<int>(resta.count()));
        if (prontos < 0 && errno == EINTR)
            continue;
        if (prontos < 0)
            return Tentativa::Recusada;
        if (prontos == 0)
            continue;
        int erro = 0;
        socklen_t tamanho = sizeof erro;
        if (getsockopt(s.Valor(), SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0 || erro != 0)
            return Tentativa::Recusada;
        return Tentativa::Aceite;
#endif
    }
}

Tentativa Ligar(const addrinfo& endereco, Relogio::time_point prazo)
{
    const Socket s(endereco);
    if (s.Valor() == kSemDescritor || !SemBloqueio(s))
        return Tentativa::Recusada;
#ifdef _WIN32
    const int tamanho = static_cast<int>(endereco.ai_addrlen);
#else
    const socklen_t tamanho = endereco.ai_addrlen;
#endif
    if (connect(s.Valor(), endereco.ai_addr, tamanho) == 0)
        return Tentativa::Aceite;
    if (!LigacaoEmCurso())
        return Tentativa::Recusada;
    return EsperarLigacao(s, prazo);
}

} // namespace

AlcanceTcp SondarPortaTcp(const std::string& maquina, const std::string& servico, std::chrono::milliseconds limite)
{
    const Relogio::time_point prazo = Relogio::now() + limite;
    [[maybe_unused]] const UsoRede rede;
    const std::shared_ptr<Resolucao> resolucao = ResolverEmFundo(maquina, servico);
    {
        std::unique_lock bloqueio(resolucao->mutex);
        if (!resolucao->feita.wait_until(bloqueio, prazo, [&] { return resolucao->pronta; }))
            return AlcanceTcp::SemResposta;
    }
    for (const addrinfo* endereco = resolucao->enderecos; endereco != nullptr; endereco = endereco->ai_next) {
        switch (Ligar(*endereco, prazo)) {
        case Tentativa::Aceite:
            return AlcanceTcp::Alcancado;
        case Tentativa::Esgotada:
            return AlcanceTcp::SemResposta;
        case Tentativa::Recusada:
            break;
        }
    }
    return AlcanceTcp::Falhou;
}
