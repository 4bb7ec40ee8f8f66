// A stand-in for the Firebird client that answers only its version calls,
// with the text the build gives it.
#include <cstring>

extern "C" {

#ifdef TEXTO_VERSAO
__attribute__((visibility("default"))) void isc_get_client_version(char* texto)
{
    std::strcpy(texto, TEXTO_VERSAO);
}
#endif

// Every client from 2.0 to 5.0 answers 6 and 3: the check must not use them.
__attribute__((visibility("default"))) int isc_get_client_major_version()
{
    return 6;
}

__attribute__((visibility("default"))) int isc_get_client_minor_version()
{
    return 3;
}
}
