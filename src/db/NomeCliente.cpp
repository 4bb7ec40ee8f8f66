#include "NomeCliente.h"

namespace {

#ifdef _WIN32
const char* const kNomeLegado = "gds32.dll";
const char* const kNomeFirebird = "FBClient.DLL";
#else
const char* const kNomeLegado = "libgds.so";
const char* const kNomeFirebird = "libfbclient.so.2";
#endif

QString& Nome()
{
    static QString nome = QString::fromLatin1(kNomeLegado);
    return nome;
}

} // namespace

QString NomeBibliotecaCliente()
{
    return Nome();
}

void DefinirNomeBibliotecaCliente(const QString& nome)
{
    Nome() = nome;
}

QString NomeClienteFirebird()
{
    return QString::fromLatin1(kNomeFirebird);
}
