#include "platform/EstadoFicheiro.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

bool EstadoFicheiro::MesmoFicheiro(const EstadoFicheiro& outro) const
{
    return tipo != TipoFicheiro::Ausente && outro.tipo != TipoFicheiro::Ausente && volume == outro.volume
           && indice == outro.indice;
}

namespace {

#ifdef _WIN32
// No right on the file is asked: the look opens what any reader may.
EstadoFicheiro Estado(const std::filesystem::path& caminho, bool seguir)
{
    const DWORD opcoes = FILE_FLAG_BACKUP_SEMANTICS | (seguir ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const HANDLE ficheiro = ::CreateFileW(caminho.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, opcoes, nullptr);
    if (ficheiro == INVALID_HANDLE_VALUE)
        return {};
    EstadoFicheiro estado;
    switch (::GetFileType(ficheiro)) {
    case FILE_TYPE_CHAR:
        estado.tipo = TipoFicheiro::Caracteres;
        break;
    case FILE_TYPE_PIPE:
        estado.tipo = TipoFicheiro::Fifo;
        break;
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(ficheiro, &info)) {
            estado.tipo = TipoFicheiro::Outro;
            break;
        }
        if (!seguir && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            estado.tipo = TipoFicheiro::Ligacao;
        else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            estado.tipo = TipoFicheiro::Pasta;
        else
            estado.tipo = TipoFicheiro::Regular;
        estado.tamanho = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        estado.volume = info.dwVolumeSerialNumber;
        estado.indice = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        break;
    }
    default:
        estado.tipo = TipoFicheiro::Outro;
    }
    ::CloseHandle(ficheiro);
    return estado;
}
#else
EstadoFicheiro Estado(const std::filesystem::path& caminho, bool seguir)
{
    struct stat info = {};
    if ((seguir ? ::stat(caminho.c_str(), &info) : ::lstat(caminho.c_str(), &info)) != 0)
        return {};
    EstadoFicheiro estado;
    if (S_ISREG(info.st_mode))
        estado.tipo = TipoFicheiro::Regular;
    else if (S_ISDIR(info.st_mode))
        estado.tipo = TipoFicheiro::Pasta;
    else if (S_ISLNK(info.st_mode))
        estado.tipo = TipoFicheiro::Ligacao;
    else if (S_ISCHR(info.st_mode))
        estado.tipo = TipoFicheiro::Caracteres;
    else if (S_ISFIFO(info.st_mode))
        estado.tipo = TipoFicheiro::Fifo;
    else if (S_ISBLK(info.st_mode))
        estado.tipo = TipoFicheiro::Blocos;
    else
        estado.tipo = TipoFicheiro::Outro;
    estado.tamanho = static_cast<std::uint64_t>(info.st_size);
    estado.volume = static_cast<std::uint64_t>(info.st_dev);
    estado.indice = static_cast<std::uint64_t>(info.st_ino);
    return estado;
}
#endif

} // namespace

EstadoFicheiro EstadoDoNome(const std::filesystem::path& caminho)
{
    return Estado(caminho, false);
}

EstadoFicheiro EstadoDoAlvo(const std::filesystem::path& caminho)
{
    return Estado(caminho, true);
}
