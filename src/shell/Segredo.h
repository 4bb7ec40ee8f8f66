#pragma once

#include <QByteArray>
#include <QString>

// A secret's bytes (the password, its scrambled form, the attachment's
// parameter block) overwritten before they are freed, and the value left
// empty. A copy that shares the data keeps it: each holder clears its own,
// and the last one to let go overwrites them.
void ApagarSegredo(QByteArray& bytes);
void ApagarSegredo(QString& texto);

// Clears what it guards however the scope is left: a settings file's bytes
// and text, which may hold the password, on the way to a parse that raises.
template <typename T>
class ApagarAoSair {
public:
    explicit ApagarAoSair(T& valor) : valor_(valor) {}
    ~ApagarAoSair() { ApagarSegredo(valor_); }
    ApagarAoSair(const ApagarAoSair&) = delete;
    ApagarAoSair& operator=(const ApagarAoSair&) = delete;

private:
    T& valor_;
};
