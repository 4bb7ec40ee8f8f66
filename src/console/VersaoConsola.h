#pragma once

#include <QString>

// What --versao prints: the tool's version, the build's revision and the
// Firebird client library this program finds (its file and version, or why
// it could not be loaded). Lines ended by "\n".
QString TextoVersaoConsola(const QString& bibliotecaCliente);

// Where the settings are read from, for the help: the product's settings
// (each root, in the order read) and the tool's own atualizar-irs.ini.
// Lines ended by "\n".
QString TextoOrigemDefinicoes();
