#pragma once

// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP), turned
// into bytes on a descriptor that an event loop can watch: the handler only
// writes the signal's number there, which is safe in a signal handler. A
// signal ignored when the program started (nohup, a background job) stays
// ignored. Installing again returns the same descriptor. Returns -1 where
// there are no such signals (Windows) or the channel can't be made.
int InstalarSinaisTermino();

// After a library that takes these signals for itself (the Firebird client
// does at its first call), they are the program's again. Nothing when
// InstalarSinaisTermino was not called.
void RetomarSinaisTermino();

// One signal number waiting on the descriptor, or 0 when none is.
int LerSinalTermino(int descritor);

// "SIGTERM", "SIGINT" or "SIGHUP"; empty for any other number.
const char* NomeSinalTermino(int sinal);
