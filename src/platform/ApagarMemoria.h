#pragma once

#include <cstddef>

// Overwrites the bytes with zeros in a way the compiler cannot drop as a
// dead store: for secrets about to be freed.
void ApagarMemoria(void* inicio, std::size_t tamanho);
