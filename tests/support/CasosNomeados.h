#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// For the tables of cases that carry a `nome`: gtest names each case by it
// and, on a failure, prints the case by it instead of by its bytes.
//
// In the unnamed namespace, which is that of the including file's cases, so
// that gtest's lookup of PrintTo finds it; the constraint makes it win over
// gtest's own catch-all, and a case without `nome` keeps its own PrintTo.
namespace {

template <typename Caso>
    requires requires(const Caso& caso) { std::string(caso.nome); }
void PrintTo(const Caso& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

// The name generator of INSTANTIATE_TEST_SUITE_P.
constexpr auto NomeDoCaso = [](const auto& info) { return std::string(info.param.nome); };

} // namespace
