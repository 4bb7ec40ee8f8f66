#pragma once

#include <QString>

// What the overwrite will do, read before its question.
struct ContagemSobreposicao {
    qsizetype reinstaladas = 0; // the set removed (where there is one) and installed again
    qsizetype completas = 0;    // of those, the ones with the set complete today
    qsizetype ilegiveis = 0;    // could not be read: their turns will tell why
};

// " O conjunto 2026011 vai ser removido e instalado de novo em …", to follow
// the question.
QString TextoContagemSobreposicao(const ContagemSobreposicao& contagem, const QString& conjunto);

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
