#pragma once

#include <QString>
#include <QStringList>
#include <variant>

// What the command line asks of atualizar-irs-consola.
struct OpcoesConsola {
    bool todas = false;
    QString base;      // with todas false: the one listed database, matched exactly
    bool verificar = false;
    bool sobrepor = false; // an existing set is removed and installed again
    bool sim = false;      // the overwrite confirmed beforehand: no question
    QString relatorio;     // empty: no report
};

struct PedidoAjuda {};

// The reason the command line was refused, for the first line of stderr.
struct UsoInvalido {
    QString razao;
};

// The arguments after the program's name.
std::variant<OpcoesConsola, PedidoAjuda, UsoInvalido> LerOpcoes(const QStringList& argumentos);

// The usage text, lines ended by "\n".
QString TextoUso();
