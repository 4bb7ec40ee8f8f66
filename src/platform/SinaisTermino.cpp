#include "SinaisTermino.h"

#ifdef _WIN32

int InstalarSinaisTermino()
{
    return -1;
}

void RetomarSinaisTermino() {}

int LerSinalTermino(int)
{
    return 0;
}

const char* NomeSinalTermino(int)
{
    return "";
}

#else

#include <cerrno>
#include <cstddef>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int canal[2] = {-1, -1};
constexpr int kSinais[] = {SIGTERM, SIGINT, SIGHUP};
bool tomados[std::size(kSinais)] = {};

void AoSinal(int sinal)
{
    const int erroAnterior = errno;
    const unsigned char numero = static_cast<unsigned char>(sinal);
    // A full channel already holds a signal for the loop: nothing is lost.
    [[maybe_unused]] const ssize_t escritos = ::write(canal[1], &numero, 1);
    errno = erroAnterior;
}

} // namespace

int InstalarSinaisTermino()
{
    if (canal[0] != -1)
        return canal[0];
    int par[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0)
        return -1;
    for (int extremo : par)
        ::fcntl(extremo, F_SETFL, ::fcntl(extremo, F_GETFL) | O_NONBLOCK);
    canal[0] = par[0];
    canal[1] = par[1];

    for (std::size_t i = 0; i < std::size(kSinais); ++i) {
        struct sigaction anterior = {};
        tomados[i] = ::sigaction(kSinais[i], nullptr, &anterior) == 0 && anterior.sa_handler != SIG_IGN;
    }
    RetomarSinaisTermino();
    return canal[0];
}

void RetomarSinaisTermino()
{
    struct sigaction acao = {};
    acao.sa_handler = AoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSinais); ++i)
        if (tomados[i])
            ::sigaction(kSinais[i], &acao, nullptr);
}

int LerSinalTermino(int descritor)
{
    unsigned char numero = 0;
    return ::read(descritor, &numero, 1) == 1 ? numero : 0;
}

const char* NomeSinalTermino(int sinal)
{
    switch (sinal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "";
    }
}

#endif
