#include "db/NomeCliente.h"

#include "platform/NomesCliente.h"

QString NomeClienteFirebird()
{
    return QString::fromLatin1(NomeClienteAtual());
}
