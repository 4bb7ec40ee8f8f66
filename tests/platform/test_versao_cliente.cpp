#include "BibliotecaDinamica.h"
#include "VersaoCliente.h"

#include <cfenv>
#include <gtest/gtest.h>

namespace {

struct CasoTexto {
    const char* texto;
    const char* esperado; // nullptr: unreadable
};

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

TEST(BibliotecaDinamica, UmaCargaFalhadaEDitaSemExcecao)
{
    BibliotecaDinamica biblioteca("libnao-existe-de-todo.so.9");
    EXPECT_FALSE(biblioteca.carregada());
    EXPECT_FALSE(biblioteca.erroCarga().empty());
    EXPECT_EQ(biblioteca.simbolo("isc_get_client_version"), nullptr);
}

TEST(BibliotecaDinamica, OClienteDaMaquinaDaASuaVersaoReal)
{
    BibliotecaDinamica biblioteca("libfbclient.so.2");
    ASSERT_TRUE(biblioteca.carregada()) << biblioteca.erroCarga();
    const auto versao = LerVersaoCliente(biblioteca);
    ASSERT_TRUE(versao.has_value());
    EXPECT_EQ(versao->texto(), "3.0.11.33637");
}

TEST(BibliotecaDinamica, ACargaDeixaOsModosDeVirgulaFlutuanteComoEstavam)
{
    ASSERT_EQ(std::fesetround(FE_TONEAREST), 0);
    const BibliotecaDinamica biblioteca(BIBLIOTECA_MUDA_ARREDONDAMENTO);
    ASSERT_TRUE(biblioteca.carregada()) << biblioteca.erroCarga();
    const auto* mudado = static_cast<const int*>(biblioteca.simbolo("arredondamentoMudado"));
    ASSERT_NE(mudado, nullptr);
    EXPECT_EQ(*mudado, 1); // its start-up code did change them
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

TEST(BibliotecaDinamica, MoverPassaOModulo)
{
    BibliotecaDinamica origem("libfbclient.so.2");
    ASSERT_TRUE(origem.carregada());
    BibliotecaDinamica destino = std::move(origem);
    EXPECT_TRUE(destino.carregada());
    EXPECT_FALSE(origem.carregada()); // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_NE(destino.simbolo("isc_get_client_version"), nullptr);
}

} // namespace
