#include "platform/SaidaImediata.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

void SairImediatamente(int estado)
{
    std::fflush(nullptr);
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(estado));
#endif
    std::_Exit(estado);
}
