#pragma once

#include "settings/DefinicoesFerramenta.h"

#include <QString>

class Caixas;

// What the window is handed by whoever makes it: the program at start-up,
// or a test.
struct ContextoJanela {
    QString bibliotecaCliente;       // the client library its connection loads
    DefinicoesFerramenta definicoes; // the tool's own settings file
    Caixas& caixas;                  // where its boxes show
};
