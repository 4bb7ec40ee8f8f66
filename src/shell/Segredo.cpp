#include "shell/Segredo.h"

#include "platform/ApagarMemoria.h"

void ApagarSegredo(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        ApagarMemoria(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

void ApagarSegredo(QString& texto)
{
    if (!texto.isEmpty())
        ApagarMemoria(texto.data(), static_cast<std::size_t>(texto.size()) * sizeof(QChar));
    texto.clear();
}
