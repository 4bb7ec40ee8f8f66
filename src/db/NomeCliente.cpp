#include "db/NomeCliente.h"

#include "platform/NomesCliente.h"

namespace {

QString& Nome()
{
    static QString nome = QString::fromLatin1(NomeClienteLegado());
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
    return QString::fromLatin1(NomeClienteAtual());
}
