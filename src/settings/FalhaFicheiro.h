#pragma once

#include "Erro.h"
#include "FormatoInvalido.h"
#include "LerFicheiro.h"

#include <QString>

// The error for a settings file that exists but cannot be taken as one:
// "<contexto> [<file>]: <why>.", with the file in the system's notation.
// `leitura` is NaoEFicheiro or Excessivo.
Erro ErroDeFicheiro(const QString& contexto, const QString& caminho, LeituraFicheiro leitura);
Erro ErroDeFicheiro(const QString& contexto, const QString& caminho, const FormatoInvalido& falha);
// A file the system refused to open.
Erro ErroDeFicheiroRecusado(const QString& contexto, const QString& caminho);
