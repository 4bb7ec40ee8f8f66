#pragma once

#include "platform/SaidaImediata.h"

// A test program's end once every test is reported. On Windows as the
// programs end there: without the libraries' detach, which under load has
// faulted after every test had passed.
inline int FimDosTestes(int estado)
{
#ifdef _WIN32
    SairImediatamente(estado);
#endif
    return estado;
}
