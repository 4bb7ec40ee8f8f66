#include "platform/NomesCliente.h"

const char* NomeClienteLegado()
{
#ifdef _WIN32
    return "gds32.dll";
#else
    return "libgds.so";
#endif
}

const char* NomeClienteAtual()
{
#ifdef _WIN32
    return "FBClient.DLL";
#else
    return "libfbclient.so.2";
#endif
}
