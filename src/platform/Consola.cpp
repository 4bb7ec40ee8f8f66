#include "platform/Consola.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

namespace {

std::mutex mutexPerda;
std::optional<PerdaSaida> perda;

void RegistarPerda(int descritor, int erro)
{
    const std::lock_guard trinco(mutexPerda);
    if (!perda)
        perda = PerdaSaida{descritor, std::generic_category().message(erro)};
}

#ifdef _WIN32
std::string DeUtf16(std::u16string_view texto, UINT paginaCodigo)
{
    if (texto.empty())
        return {};
    const auto* largo = reinterpret_cast<const wchar_t*>(texto.data());
    const int comprimento = static_cast<int>(texto.size());
    const int tamanho = WideCharToMultiByte(paginaCodigo, 0, largo, comprimento, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(tamanho > 0 ? tamanho : 0), '\0');
    if (tamanho > 0)
        WideCharToMultiByte(paginaCodigo, 0, largo, comprimento, bytes.data(), tamanho, nullptr, nullptr);
    return bytes;
}
#endif

void Utf8(char32_t c, std::string& bytes)
{
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ParaUtf8(std::u16string_view texto)
{
    std::string bytes;
    bytes.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        char32_t c = texto[i];
        const bool alto = c >= 0xD800 && c <= 0xDBFF;
        if (alto && i + 1 < texto.size() && texto[i + 1] >= 0xDC00 && texto[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (texto[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        Utf8(c, bytes);
    }
    return bytes;
}

#ifdef _WIN32
// WriteConsoleW writes what fits and says how much.
bool EscreverNaConsola(HANDLE consola, std::u16string_view texto)
{
    while (!texto.empty()) {
        DWORD escritos = 0;
        const DWORD bloco = static_cast<DWORD>(std::min<std::size_t>(texto.size(), 16384));
        if (!WriteConsoleW(consola, texto.data(), bloco, &escritos, nullptr) || escritos == 0)
            return false;
        texto.remove_prefix(escritos);
    }
    return true;
}
#endif

} // namespace

#ifdef _WIN32
bool ManipuloDeConsola(void* manipulo)
{
    DWORD modo = 0;
    return manipulo != nullptr && manipulo != INVALID_HANDLE_VALUE && GetConsoleMode(manipulo, &modo) != 0;
}
#endif

void EscreverConsola(int descritor, std::u16string_view texto)
{
#ifdef _WIN32
    std::FILE* fluxo = descritor == 2 ? stderr : stdout;
    const HANDLE manipulo = GetStdHandle(descritor == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (ManipuloDeConsola(manipulo)) {
        // Nothing of the stream's is left to come after it.
        std::fflush(fluxo);
        if (!EscreverNaConsola(manipulo, texto))
            RegistarPerda(descritor, EIO);
        return;
    }
    const std::string bytes = ParaUtf8(texto);
    errno = 0;
    errno = 0;
    const bool escrito = std::fwrite(bytes.data(), 1, bytes.size(), fluxo) == bytes.size();
    if (std::fflush(fluxo) != 0 || !escrito) {
        RegistarPerda(descritor, errno != 0 ? errno : EIO);
        std::clearerr(fluxo);
    }
#else
    // Straight to the descriptor: a failed write leaves nothing in a buffer
    // to come out later, out of its place.
    const std::string bytes = ParaUtf8(texto);
    const char* resto = bytes.data();
    std::size_t falta = bytes.size();
    while (falta > 0) {
        const ssize_t escritos = ::write(descritor, resto, falta);
        if (escritos < 0 && errno == EINTR)
            continue;
        if (escritos < 0 && errno == EAGAIN) {
            pollfd espera = {descritor, POLLOUT, 0};
            ::poll(&espera, 1, -1);
            continue;
        }
        if (escritos <= 0) {
            RegistarPerda(descritor, escritos < 0 ? errno : ENOSPC);
            return;
        }
        resto += escritos;
        falta -= static_cast<std::size_t>(escritos);
    }
#endif
}

void PrepararSaidasConsola()
{
#ifndef _WIN32
    for (int descritor = 0; descritor <= 2; ++descritor) {
        if (::fcntl(descritor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is this one.
        if (::open("/dev/null", O_RDWR) != descritor)
            continue;
        if (descritor > 0)
            RegistarPerda(descritor, EBADF);
    }
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

std::optional<PerdaSaida> PerdaConsola()
{
    const std::lock_guard trinco(mutexPerda);
    return perda;
}

bool ETerminal(int descritor)
{
#ifdef _WIN32
    return _isatty(descritor) != 0;
#else
    return isatty(descritor) != 0;
#endif
}

std::optional<std::string> LerLinhaConsola([[maybe_unused]] int descritorSinais)
{
    std::string linha;
#ifdef _WIN32
    char bloco[256];
    while (std::fgets(bloco, sizeof bloco, stdin)) {
        linha += bloco;
        if (!linha.empty() && linha.back() == '\n')
            break;
    }
    if (linha.empty())
        return std::nullopt;
#else
    for (;;) {
        pollfd espera[2] = {{0, POLLIN, 0}, {descritorSinais, POLLIN, 0}};
        const int prontos = ::poll(espera, descritorSinais >= 0 ? 2 : 1, -1);
        if (prontos < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (descritorSinais >= 0 && (espera[1].revents & POLLIN))
            return std::nullopt;
        char c = 0;
        const ssize_t lidos = ::read(0, &c, 1);
        if (lidos < 0 && errno == EINTR)
            continue;
        if (lidos <= 0)
            return linha.empty() ? std::nullopt : std::optional<std::string>(linha);
        if (c == '\n')
            break;
        linha += c;
    }
#endif
    while (!linha.empty() && (linha.back() == '\n' || linha.back() == '\r'))
        linha.pop_back();
    return linha;
}

std::string NomeUtilizador()
{
#ifdef _WIN32
    wchar_t nome[257];
    DWORD comprimento = 257;
    if (!GetUserNameW(nome, &comprimento) || comprimento == 0)
        return {};
    return DeUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(nome), comprimento - 1), CP_UTF8);
#else
    passwd entrada{};
    passwd* encontrada = nullptr;
    std::vector<char> memoria(16384);
    if (getpwuid_r(geteuid(), &entrada, memoria.data(), memoria.size(), &encontrada) != 0 || encontrada == nullptr)
        return {};
    return encontrada->pw_name;
#endif
}
