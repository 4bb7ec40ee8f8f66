#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// What the command line asks of atualizar-irs-consola.
struct OpcoesConsola {
    bool todas = false;
    QString base;      // with todas false: the one listed database, matched exactly
    bool verificar = false;
    bool sobrepor = false; // an existing set is removed and installed again
    bool sim = false;      // the overwrite confirmed beforehand: no question
    QString relatorio;     // empty: no report
    std::optional<int> paralelo; // databases updated at once; unset: the settings' number
    QString repetir;             // a JSON report: its databases that did not end complete, in place of --todas/--base
    QString copiaSeguranca;      // a folder for each database's backup; empty: the settings' folder
};

// The most databases updated at once.
inline constexpr int kParaleloMaximo = 64;

// "4" -> 4; nothing unless a whole number from 1 to kParaleloMaximo.
std::optional<int> LerParalelo(const QString& texto);

struct PedidoAjuda {};
struct PedidoVersao {};

// The reason the command line was refused, for the first line of stderr.
struct UsoInvalido {
    QString razao;
};

// The arguments after the program's name.
std::variant<OpcoesConsola, PedidoAjuda, PedidoVersao, UsoInvalido> LerOpcoes(const QStringList& argumentos);

// The usage text, lines ended by "\n".
QString TextoUso();
