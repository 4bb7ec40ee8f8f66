/*
 * Tests loading a shared library by name on Linux: a failed load leaves an error text in the
 * object instead of throwing, a loaded library gives its symbols and the client's version, and a
 * move hands the module over. The client tests need libfbclient.so.2 on the machine, one of them
 * in the exact version it names.
 */
#include "platform/BibliotecaDinamica.h"
#include "MoverBiblioteca.h"
#include "platform/VersaoCliente.h"

#include <cfenv>
#include <gtest/gtest.h>

namespace {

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
    // Sets a known mode first, so that the last check compares with a value chosen here.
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
    EsperarQueMoverPassaOModulo("libfbclient.so.2", "isc_get_client_version");
}

} // namespace
