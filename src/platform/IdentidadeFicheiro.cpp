#include "platform/IdentidadeFicheiro.h"

#ifdef _WIN32
#include <windows.h>

#include <memory>
#else
#include <sys/stat.h>
#endif

#include <cstdio>

#ifdef _WIN32

namespace {

std::wstring Largo(const std::string& utf8)
{
    const int n =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring largo(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), largo.data(), n);
    return largo;
}

struct FecharHandle {
    void operator()(HANDLE h) const { CloseHandle(h); }
};

} // namespace

std::optional<std::string> IdentidadeFicheiro(const std::string& caminho)
{
    const std::wstring largo = Largo(caminho);
    if (largo.empty())
        return std::nullopt;
    // No access asked: reading the identity of a file another process holds
    // open (the server, an update) must not be refused.
    HANDLE h = CreateFileW(largo.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::unique_ptr<void, FecharHandle> fechar(h);
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info))
        return std::nullopt;
    char texto[40];
    std::snprintf(texto, sizeof texto, "%08lx:%08lx%08lx", static_cast<unsigned long>(info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(info.nFileIndexHigh), static_cast<unsigned long>(info.nFileIndexLow));
    return std::string(texto);
}

#else

std::optional<std::string> IdentidadeFicheiro(const std::string& caminho)
{
    struct stat info {};
    if (::stat(caminho.c_str(), &info) != 0)
        return std::nullopt;
    char texto[48];
    std::snprintf(texto, sizeof texto, "%llx:%llx", static_cast<unsigned long long>(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    return std::string(texto);
}

#endif
