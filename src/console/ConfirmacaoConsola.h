#pragma once

#include <QString>

// The run's one question, whether to overwrite, answered at the console:
// yes beforehand with --sim, else asked on the terminal. A run without a
// terminal and without --sim must not get this far (PodePerguntar).
class ConfirmacaoConsola {
public:
    ConfirmacaoConsola(bool sim, int descritorSinais) : sim_(sim), descritorSinais_(descritorSinais) {}

    // Standard input and standard error are a terminal: someone can answer.
    static bool PodePerguntar();

    bool Confirmar(const QString& pergunta);

private:
    bool sim_;
    int descritorSinais_;
};
