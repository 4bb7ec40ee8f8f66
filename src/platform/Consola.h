#pragma once

#include <optional>
#include <string>
#include <string_view>

// The console's side of the platform, for the program without a window.

// Writes the text and flushes it at once: 1 standard output, 2 standard
// error. To a Windows console as UTF-16 text, right whatever its code page;
// to anything else (a file, a pipe, a terminal) as UTF-8 bytes, with CR LF
// line ends on Windows. A write that fails is dropped and the program goes
// on; the first such loss is kept for PerdaConsola.
void EscreverConsola(int descritor, std::u16string_view texto);

#ifdef _WIN32
// The handle is a console's screen buffer (it answers GetConsoleMode): the
// text goes to it as UTF-16.
bool ManipuloDeConsola(void* manipulo);
#endif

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
