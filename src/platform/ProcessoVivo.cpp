#include "platform/ProcessoVivo.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

bool ProcessoVivo(std::int64_t processo)
{
    if (processo <= 0)
        return false;
#ifdef _WIN32
    const HANDLE alvo = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processo));
    if (alvo == nullptr)
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    const bool vivo = ::WaitForSingleObject(alvo, 0) == WAIT_TIMEOUT;
    ::CloseHandle(alvo);
    return vivo;
#else
    return ::kill(static_cast<pid_t>(processo), 0) == 0 || errno == EPERM;
#endif
}
