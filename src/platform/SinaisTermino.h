#pragma once

#include <chrono>
#include <optional>

// The requests to end a program, turned into bytes on a descriptor that the
// program reads when it can stop: on Linux the signals SIGTERM, SIGINT and
// SIGHUP, whose handler only writes the signal's number to a socket (safe in
// a signal handler), which an event loop can watch; on Windows the console's
// Ctrl+C, Ctrl+Break and close, whose handler runs on a thread of its own and
// only writes to a pipe (no socket: read it, don't watch it). A signal ignored
// when the program started (nohup, a background job; on Windows a Ctrl+C
// disabled for the process group) stays ignored. Installing again returns the
// same descriptor. Returns -1 when the channel can't be made.
int InstalarSinaisTermino();

// After a library that takes these signals for itself (the Firebird client
// does at its first call on Linux), they are the program's again. Nothing
// when InstalarSinaisTermino was not called, nor on Windows.
void RetomarSinaisTermino();

// How long ago the first of those requests came, as its handler saw it;
// nothing before the first. A program that reads the request only later
// (its start-up still running) still counts its deadlines from the request.
std::optional<std::chrono::milliseconds> DesdePrimeiroSinalTermino();

// One number waiting on the descriptor, or 0 when none is; it never waits.
// On Windows the console event's number (CTRL_C_EVENT, ...) plus one.
int LerSinalTermino(int descritor);

// "SIGTERM", "SIGINT" or "SIGHUP"; on Windows "CTRL_C_EVENT",
// "CTRL_BREAK_EVENT" or "CTRL_CLOSE_EVENT"; empty for any other number.
const char* NomeSinalTermino(int sinal);
