#pragma once

#include "platform/BibliotecaDinamica.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

// The module, moved to another object, is loaded there and no longer in the
// first, and the symbol is found through it.
inline void EsperarQueMoverPassaOModulo(const std::string& nome, const char* simbolo)
{
    BibliotecaDinamica origem(nome);
    ASSERT_TRUE(origem.carregada());
    BibliotecaDinamica destino = std::move(origem);
    EXPECT_TRUE(destino.carregada());
    EXPECT_FALSE(origem.carregada()); // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_NE(destino.simbolo(simbolo), nullptr);
}
