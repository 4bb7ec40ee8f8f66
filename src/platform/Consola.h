#pragma once

#include <optional>
#include <string>
#include <string_view>

// The console's side of the platform, for the program without a window.

// A line's bytes for the console: UTF-8, or on Windows the console's output
// code page (UTF-8 when there is no console).
std::string ParaConsola(std::u16string_view texto);

// Writes the bytes and flushes them at once: 1 standard output, 2 standard
// error. A write that fails is dropped and the program goes on; the first
// such loss is kept for PerdaConsola.
void EscreverConsola(int descritor, const std::string& bytes);

// Before anything opens a file: a standard descriptor that the program was
// started without (0, 1 or 2 closed) is opened on the null device, so that
// no file the program opens later takes its number and receives its output
// (a closed output counts as lost); a closed pipe (SIGPIPE) no longer ends
// the program, its write fails instead. Nothing of that on Windows, which
// has no SIGPIPE.
void PrepararSaidasConsola();

// The first output that could not be written: its descriptor (1 or 2) and
// the system's reason.
struct PerdaSaida {
    int descritor = 0;
    std::string motivo;
};
std::optional<PerdaSaida> PerdaConsola();

bool ETerminal(int descritor);

// One line typed on standard input, without its line end; nothing at the
// input's end, or as soon as a byte waits on descritorSinais (Linux: the
// termination signals' channel, left unread for the program to read; on
// Windows a console event ends the read by itself).
std::optional<std::string> LerLinhaConsola(int descritorSinais);

// The name of the user the process runs as; empty when the system has none.
std::string NomeUtilizador();
