#include "platform/Ecra.h"

#if defined(_WIN32) || defined(__APPLE__)

bool FaltaEcra()
{
    return false;
}

#else

#include <cstdlib>

namespace {

bool Vazia(const char* variavel)
{
    const char* valor = std::getenv(variavel);
    return valor == nullptr || *valor == '\0';
}

} // namespace

bool FaltaEcra()
{
    return Vazia("DISPLAY") && Vazia("WAYLAND_DISPLAY") && Vazia("QT_QPA_PLATFORM");
}

#endif
