#pragma once

#include "shell/Erro.h"
#include "settings/FormatoInvalido.h"
#include "settings/LerFicheiro.h"

#include <QString>

// The error for a settings file that exists but cannot be taken as one:
// "<contexto> [<file>]: <why>.", with the file in the system's notation.
// `leitura` is NaoEFicheiro or Excessivo.
Erro ErroDeFicheiro(const QString& contexto, const QString& caminho, LeituraFicheiro leitura);
Erro ErroDeFicheiro(const QString& contexto, const QString& caminho, const FormatoInvalido& falha);
// A file the system refused to open.
Erro ErroDeFicheiroRecusado(const QString& contexto, const QString& caminho);
