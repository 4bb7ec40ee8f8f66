#pragma once

#include <QString>

// What --versao prints: the tool's version, the build's revision and the
// Firebird client library this program finds (its file and version, or why
// it could not be loaded). Lines ended by "\n".
QString TextoVersaoConsola(const QString& bibliotecaCliente);

// The client library loaded under that name: its file and its version
// (empty when its file has none).
struct ClienteEncontrado {
    QString caminho;
    QString versao;
};
ClienteEncontrado ClienteCarregado(const QString& nome);

// Where the settings are read from, for the report: each root of the
// product's settings, in the order read, and the tool's atualizar-irs.ini
// read (empty when none exists).
QStringList OrigensDefinicoesProduto();
QString DefinicoesFerramentaLidas();

// Where the settings are read from, for the help: the product's settings
// (each root, in the order read) and the tool's own atualizar-irs.ini.
// Lines ended by "\n".
QString TextoOrigemDefinicoes();
