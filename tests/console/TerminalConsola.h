#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of the real atualizar-irs-consola with standard input and
// standard error on a pseudo-terminal of its own, as in a remote shell,
// and standard output in a file.
struct SaidaTerminal {
    int estado = -1;
    QString terminal;  // what the terminal showed, line ends as "\n"
    QStringList saida; // standard output, one element a line
    bool perguntou = false;
};

// `resposta` is typed once the overwrite's question shows.
SaidaTerminal CorrerConsolaNumTerminal(const QStringList& argumentos, const QByteArray& resposta = {});
