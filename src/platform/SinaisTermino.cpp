#include "platform/SinaisTermino.h"

#ifdef _WIN32

#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

int leitura = -1;
HANDLE escrita = nullptr;
// GetTickCount64 of the first event; 0 before it.
std::atomic<ULONGLONG> primeiroEvento{0};

// How long a console's close may hold the system off: the run stops at its
// next safe point, writes its report and exits with its own status, which
// ends this wait too. The system itself stops waiting after about 5 s.
constexpr DWORD kEsperaFecho = 10000;

// The system calls this on a thread of its own, one per event: it writes the
// event's number to the pipe, which is safe from any thread. A full pipe
// already holds events for the run: this thread waits, and nothing else does.
BOOL WINAPI AoEvento(DWORD evento)
{
    if (evento != CTRL_C_EVENT && evento != CTRL_BREAK_EVENT && evento != CTRL_CLOSE_EVENT)
        return FALSE;
    ULONGLONG nenhum = 0;
    primeiroEvento.compare_exchange_strong(nenhum, ::GetTickCount64());
    const unsigned char numero = static_cast<unsigned char>(evento + 1);
    DWORD escritos = 0;
    ::WriteFile(escrita, &numero, 1, &escritos, nullptr);
    // When this returns from a close the system ends the process at once.
    if (evento == CTRL_CLOSE_EVENT)
        ::Sleep(kEsperaFecho);
    return TRUE;
}

} // namespace

int InstalarSinaisTermino()
{
    if (leitura != -1)
        return leitura;
    HANDLE ler = nullptr;
    HANDLE escrever = nullptr;
    if (!::CreatePipe(&ler, &escrever, nullptr, 0))
        return -1;
    const int descritor = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(ler), _O_RDONLY | _O_BINARY);
    if (descritor == -1) {
        ::CloseHandle(ler);
        ::CloseHandle(escrever);
        return -1;
    }
    escrita = escrever;
    if (!::SetConsoleCtrlHandler(AoEvento, TRUE)) {
        ::_close(descritor);
        ::CloseHandle(escrever);
        escrita = nullptr;
        return -1;
    }
    leitura = descritor;
    return leitura;
}

void RetomarSinaisTermino() {}

std::optional<std::chrono::milliseconds> DesdePrimeiroSinalTermino()
{
    const ULONGLONG primeiro = primeiroEvento.load();
    if (primeiro == 0)
        return std::nullopt;
    return std::chrono::milliseconds(::GetTickCount64() - primeiro);
}

int LerSinalTermino(int descritor)
{
    const HANDLE tubo = reinterpret_cast<HANDLE>(::_get_osfhandle(descritor));
    DWORD disponiveis = 0;
    if (!::PeekNamedPipe(tubo, nullptr, 0, nullptr, &disponiveis, nullptr) || disponiveis == 0)
        return 0;
    unsigned char numero = 0;
    DWORD lidos = 0;
    return ::ReadFile(tubo, &numero, 1, &lidos, nullptr) && lidos == 1 ? numero : 0;
}

const char* NomeSinalTermino(int sinal)
{
    switch (sinal - 1) {
    case CTRL_C_EVENT:
        return "CTRL_C_EVENT";
    case CTRL_BREAK_EVENT:
        return "CTRL_BREAK_EVENT";
    case CTRL_CLOSE_EVENT:
        return "CTRL_CLOSE_EVENT";
    default:
        return "";
    }
}

#else

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int canal[2] = {-1, -1};
constexpr int kSinais[] = {SIGTERM, SIGINT, SIGHUP};
bool tomados[std::size(kSinais)] = {};
// CLOCK_MONOTONIC of the first signal, in nanoseconds; 0 before it.
std::atomic<long long> primeiroSinal{0};
static_assert(std::atomic<long long>::is_always_lock_free, "read and written in a signal handler");

long long AgoraNs()
{
    timespec agora = {};
    ::clock_gettime(CLOCK_MONOTONIC, &agora);
    return static_cast<long long>(agora.tv_sec) * 1000000000LL + agora.tv_nsec;
}

void AoSinal(int sinal)
{
    const int erroAnterior = errno;
    long long nenhum = 0;
    primeiroSinal.compare_exchange_strong(nenhum, AgoraNs());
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

std::optional<std::chrono::milliseconds> DesdePrimeiroSinalTermino()
{
    const long long primeiro = primeiroSinal.load();
    if (primeiro == 0)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(AgoraNs() - primeiro));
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
