#pragma once

#include <cstdint>

// Whether a process with this id runs on this machine now (a process that
// this one may not look at counts as running).
bool ProcessoVivo(std::int64_t processo);
