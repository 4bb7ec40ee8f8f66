#pragma once

#include "shell/Interrupcao.h"

#include <QStringList>

// Exit statuses of atualizar-irs-consola.
inline constexpr int kSaidaTodas = 0;        // every database updated (or, checking, would be)
inline constexpr int kSaidaParcial = 1;      // some updated, some failed
inline constexpr int kSaidaNenhuma = 2;      // none updated, none to update, bad usage, unreadable settings
static_assert(kSaidaInterrompida == 3);     // a signal ended the run (Interrupcao.h)
inline constexpr int kSaidaSemRelatorio = 4;   // the report could not be written at the end
inline constexpr int kSaidaRegistoPerdido = 5; // a line of standard output or error could not be written

// The whole program after the application object: the arguments after the
// program's name, and the descriptor on which the termination signals
// arrive (InstalarSinaisTermino; -1: none). Returns the exit status.
int ExecutarConsola(const QStringList& argumentos, int descritorSinais);
