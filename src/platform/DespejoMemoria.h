#pragma once

// The process holds the database password: on Linux it makes no core dump
// (its limit 0) and is not dumpable, which also keeps other processes of
// the same user from reading its memory (ptrace, /proc/<pid>/mem) and
// makes its /proc entries root's. Call first in main. Nothing elsewhere.
void ImpedirDespejosMemoria();
