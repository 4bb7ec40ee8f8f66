#include "shell/TextoVisivel.h"

#include <gtest/gtest.h>

namespace {

struct CasoVisivel {
    const char* nome;
    QString texto;
    QString visivel;
};

void PrintTo(const CasoVisivel& caso, std::ostream* os)
{
    *os << caso.nome;
}

const QString M(kMarcaInvisivel);

class TextoVisivelCasos : public ::testing::TestWithParam<CasoVisivel> {};

TEST_P(TextoVisivelCasos, CadaControloDaUmaMarcaEORestoFicaComoEstava)
{
    EXPECT_EQ(TextoVisivel(GetParam().texto), GetParam().visivel);
}

INSTANTIATE_TEST_SUITE_P(
    Textos, TextoVisivelCasos,
    ::testing::Values(
        CasoVisivel{"semControlos", QString::fromUtf8("Construções Açorianas, Lda. € — ~"),
                    QString::fromUtf8("Construções Açorianas, Lda. € — ~")},
        CasoVisivel{"vazio", QString(), QString()}, CasoVisivel{"crLf", QStringLiteral("a\r\nb"), "a" + M + M + "b"},
        CasoVisivel{"nulEUnidade", QString(QChar(0)) + QChar(0x1F), M + M},
        CasoVisivel{"escEBel", QStringLiteral("\x1b[31m\x07"), M + "[31m" + M},
        CasoVisivel{"del", QStringLiteral("x\x7fy"), "x" + M + "y"},
        CasoVisivel{"c1", QString(QChar(0x80)) + QChar(0x9B) + QChar(0x9F) + QChar(0xA0), M + M + M + QChar(0xA0)},
        CasoVisivel{"separadoresUnicode", QString(QChar(0x2028)) + QChar(0x2029), M + M},
        CasoVisivel{"bidiEmbebimentosESobreposicoes",
                    "a" + QString(QChar(0x202A)) + QChar(0x202B) + QChar(0x202C) + QChar(0x202D) + QChar(0x202E) + "b",
                    "a" + M + M + M + M + M + "b"},
        CasoVisivel{"bidiIsolamentos", QString(QChar(0x2066)) + QChar(0x2067) + QChar(0x2068) + QChar(0x2069),
                    M + M + M + M},
        CasoVisivel{"vizinhosDosControlosBidiFicam",
                    QString(QChar(0x200E)) + QChar(0x200F) + QChar(0x202F) + QChar(0x2065) + QChar(0x206A),
                    QString(QChar(0x200E)) + QChar(0x200F) + QChar(0x202F) + QChar(0x2065) + QChar(0x206A)}),
    [](const auto& info) { return info.param.nome; });

TEST(MensagemVisivel, GuardaAsQuebrasCrLfEMarcaOResto)
{
    EXPECT_EQ(MensagemVisivel(QStringLiteral("um\r\n\r\ndois\nx\x1b\r\n")), "um\r\n\r\ndois" + M + "x" + M + "\r\n");
}

} // namespace
