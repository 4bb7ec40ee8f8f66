#include "platform/EscritaFicheiro.h"

#include <algorithm>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

[[noreturn]] void Falhar(int codigo)
{
#ifdef _WIN32
    throw std::system_error(codigo, std::system_category());
#else
    throw std::system_error(codigo, std::generic_category());
#endif
}

} // namespace

#ifdef _WIN32

EscritaFicheiro::EscritaFicheiro(const std::filesystem::path& caminho, Modo modo)
{
    const bool novo = modo == Modo::Novo;
    ficheiro_ = ::CreateFileW(
        caminho.c_str(), GENERIC_WRITE, FILE_SHARE_READ | (novo ? FILE_SHARE_DELETE : FILE_SHARE_WRITE), nullptr,
        novo ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | (novo ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (ficheiro_ == INVALID_HANDLE_VALUE)
        Falhar(static_cast<int>(::GetLastError()));
    const DWORD tipo = ::GetFileType(ficheiro_);
    if (!novo && tipo != FILE_TYPE_CHAR && tipo != FILE_TYPE_PIPE) {
        ::CloseHandle(ficheiro_);
        throw std::system_error(std::make_error_code(std::errc::wrong_protocol_type));
    }
}

EscritaFicheiro::~EscritaFicheiro()
{
    if (ficheiro_ != INVALID_HANDLE_VALUE)
        ::CloseHandle(ficheiro_);
}

void EscritaFicheiro::Escrever(std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD bloco = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD escritos = 0;
        if (!::WriteFile(ficheiro_, bytes.data(), bloco, &escritos, nullptr))
            Falhar(static_cast<int>(::GetLastError()));
        if (escritos == 0)
            Falhar(ERROR_DISK_FULL);
        bytes.remove_prefix(escritos);
    }
}

void EscritaFicheiro::Fechar()
{
    const HANDLE ficheiro = ficheiro_;
    ficheiro_ = INVALID_HANDLE_VALUE;
    const bool disco = ::GetFileType(ficheiro) == FILE_TYPE_DISK;
    const bool gravado = !disco || ::FlushFileBuffers(ficheiro);
    const DWORD erro = ::GetLastError();
    const bool fechado = ::CloseHandle(ficheiro);
    if (!gravado)
        Falhar(static_cast<int>(erro));
    if (!fechado)
        Falhar(static_cast<int>(::GetLastError()));
}

#else

EscritaFicheiro::EscritaFicheiro(const std::filesystem::path& caminho, Modo modo)
{
    if (modo == Modo::Novo) {
        descritor_ = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descritor_ < 0)
            Falhar(errno);
        return;
    }
    // Not blocked on a FIFO with no reader, nor made the controlling
    // terminal; the type is checked on what was opened, not on a name that
    // may have changed since it was looked at.
    descritor_ = ::open(caminho.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descritor_ < 0)
        Falhar(errno);
    struct stat info = {};
    if (::fstat(descritor_, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        ::close(descritor_);
        descritor_ = -1;
        throw std::system_error(std::make_error_code(std::errc::wrong_protocol_type));
    }
    ::fcntl(descritor_, F_SETFL, ::fcntl(descritor_, F_GETFL) & ~O_NONBLOCK);
}

EscritaFicheiro::~EscritaFicheiro()
{
    if (descritor_ >= 0)
        ::close(descritor_);
}

void EscritaFicheiro::Escrever(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t escritos = ::write(descritor_, bytes.data(), bytes.size());
        if (escritos < 0 && errno == EINTR)
            continue;
        if (escritos < 0)
            Falhar(errno);
        if (escritos == 0)
            Falhar(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(escritos));
    }
}

void EscritaFicheiro::Fechar()
{
    const int descritor = descritor_;
    descritor_ = -1;
    // A full disk may only show here (on NFS); a device or FIFO has nothing
    // to put on a disk.
    const bool gravado = ::fsync(descritor) == 0 || errno == EINVAL || errno == EROFS;
    const int erro = errno;
    const bool fechado = ::close(descritor) == 0 || errno == EINTR;
    if (!gravado)
        Falhar(erro);
    if (!fechado)
        Falhar(errno);
}

#endif
