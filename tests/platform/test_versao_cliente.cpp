/*
 * Checks how VersaoDeTextoCliente makes a four-part version from a client's version string, or
 * gives none when a part is missing or too large.
 */
#include "platform/VersaoCliente.h"

#include <gtest/gtest.h>

namespace {

struct CasoTexto {
    const char* texto;
    const char* esperado; // nullptr: unreadable
};

// The quotes make the empty text and a trailing space visible in a failure.
void PrintTo(const CasoTexto& caso, std::ostream* os)
{
    *os << '"' << caso.texto << '"';
}

class VersaoDeTexto : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(VersaoDeTexto, TiraMaiorEMenorDoNomeEEdicaoECompilacaoDoV)
{
    const auto versao = VersaoDeTextoCliente(GetParam().texto);
    if (GetParam().esperado == nullptr) {
        EXPECT_FALSE(versao.has_value()) << versao->texto();
    } else {
        ASSERT_TRUE(versao.has_value());
        EXPECT_EQ(versao->texto(), GetParam().esperado);
    }
}

// In the first case "Firebird 3.0" gives 3.0 and "V6.3.11.33637" gives 11.33637; the 6.3 is
// dropped. Either half alone is unreadable. 99999 and 70000 are refused for their size, while
// 33637 passes.
INSTANTIATE_TEST_SUITE_P(
    Textos, VersaoDeTexto,
    ::testing::Values(CasoTexto{"LI-V6.3.11.33637 Firebird 3.0", "3.0.11.33637"},
                      CasoTexto{"WI-V6.3.5.10 Firebird 2.5", "2.5.5.10"},
                      CasoTexto{"LI-V2.1.0.17798 Firebird 2.1", "2.1.0.17798"},
                      CasoTexto{"LI-V6.3.0.1 Firebird 5.0 ", "5.0.0.1"},
                      CasoTexto{"LI-V6.3.11.33637", nullptr},
                      CasoTexto{"Firebird 3.0", nullptr},
                      CasoTexto{"", nullptr},
                      CasoTexto{"LI-V6.3.99999.1 Firebird 3.0", nullptr},
                      CasoTexto{"LI-V6.3.1.1 Firebird 70000.0", nullptr}));

} // namespace
