#pragma once

#include "db/ParametrosLigacao.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class DefinicoesFerramenta;

// What the settings leave behind when the main window is created.
struct Resultado {
    bool usaHKCU = false;
    bool falhouAoAbrir = false;
    QString erro; // raised by AbrirRegistry, or by the steps after it
    QStringList log;
    QStringList bases;
    ParametrosLigacao ligacao;
};

// The settings steps of the main window's creation: AbrirRegistry, then,
// guarded together, the database list and ConfigurarLigacao with the tool's
// settings of `ferramenta`.
Resultado CorrerCriacao(const DefinicoesFerramenta& ferramenta);

// For the trip back from a child process.
QByteArray Serializar(const Resultado& resultado);
Resultado Desserializar(const QByteArray& bytes);
