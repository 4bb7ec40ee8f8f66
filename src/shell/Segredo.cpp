#include "shell/Segredo.h"

#include "platform/ApagarMemoria.h"

// Writing through a shared value would copy it first and clear the copy.
void ApagarSegredo(QByteArray& bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        ApagarMemoria(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

void ApagarSegredo(QString& texto)
{
    if (!texto.isEmpty() && texto.isDetached())
        ApagarMemoria(texto.data(), static_cast<std::size_t>(texto.size()) * sizeof(QChar));
    texto.clear();
}
