#include "platform/ApagarMemoria.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <string.h>
#endif

void ApagarMemoria(void* inicio, std::size_t tamanho)
{
    if (tamanho == 0)
        return;
#ifdef _WIN32
    SecureZeroMemory(inicio, tamanho);
#else
    explicit_bzero(inicio, tamanho);
#endif
}
