/*
 * Checks how EscreverLog splits a message into log lines and which box it shows afterwards, then
 * the bit values of BotoesDialogo and the Windows-1252 conversions. Gravadores supplies the
 * destination and records lines and boxes in memory, so nothing appears on screen. A recorded box
 * also carries the number of lines logged by then, which is how the order of the two is checked.
 */
#include "Gravadores.h"
#include "shell/RunLog.h"
#include "shell/Windows1252.h"

#include <gtest/gtest.h>

namespace {

struct CasoDivisao {
    const char* mensagem;
    QStringList linhas;
};

// GoogleTest finds this through the namespace of CasoDivisao, so the two must stay together. Hex
// makes CR and LF visible in a failure.
void PrintTo(const CasoDivisao& caso, std::ostream* os)
{
    *os << QByteArray(caso.mensagem).toHex().constData();
}

class DivisaoDoLog : public ::testing::TestWithParam<CasoDivisao> {};

TEST_P(DivisaoDoLog, DivideSoEmParesCrLf)
{
    Gravadores gravadores;
    EscreverLog(gravadores.destino, QString::fromUtf8(GetParam().mensagem), tmLog);
    EXPECT_EQ(gravadores.linhas.linhas, GetParam().linhas);
    EXPECT_TRUE(gravadores.caixas.caixas.empty());
}

// A CRLF pair ends a line rather than starting a new one, so "um\r\n\r\n" gives "um" and one empty
// line, not two. A lone CR or LF stays inside its line: "a\n\r\nb" is cut at the pair and keeps
// the first LF.
INSTANTIATE_TEST_SUITE_P(
    Mensagens, DivisaoDoLog,
    ::testing::Values(CasoDivisao{"um\r\n\r\ndois", {"um", "", "dois"}},
                      CasoDivisao{"um\r\ndois\r\n", {"um", "dois"}},
                      CasoDivisao{"um\r\n\r\n", {"um", ""}},
                      CasoDivisao{"", {}},
                      CasoDivisao{"\r\n", {""}},
                      CasoDivisao{"a\rb\nc", {"a\rb\nc"}},
                      CasoDivisao{"a\n\r\nb", {"a\n", "b"}}));

TEST(EscreverLog, CadaTipoMostraASuaCaixaDepoisDeRegistarAsLinhas)
{
    struct Caso {
        TTipoMensagem tipo;
        char caixa; // 0: none
    };
    // 4 and 255 stand for types without a box of their own: the lines are still logged and no box
    // is shown.
    for (const Caso caso : {Caso{tmLog, 0}, Caso{tmInformacao, 'I'}, Caso{tmAviso, 'A'}, Caso{tmErro, 'E'},
                            Caso{4, 0}, Caso{255, 0}}) {
        Gravadores gravadores;
        EscreverLog(gravadores.destino, QStringLiteral("primeira\r\nsegunda"), caso.tipo, {BotaoDialogo::mbOK});
        EXPECT_EQ(gravadores.linhas.linhas, (QStringList{"primeira", "segunda"}));
        if (caso.caixa == 0) {
            EXPECT_TRUE(gravadores.caixas.caixas.empty()) << int(caso.tipo);
            continue;
        }
        ASSERT_EQ(gravadores.caixas.caixas.size(), 1u) << int(caso.tipo);
        const auto& caixa = gravadores.caixas.caixas.front();
        EXPECT_EQ(caixa.tipo, caso.caixa);
        EXPECT_EQ(caixa.mensagem, QStringLiteral("primeira\r\nsegunda"));
        // Both lines are already in the log when the box opens.
        EXPECT_EQ(caixa.linhasNoLogAoMostrar, 2);
        if (caso.caixa == 'A') {
            EXPECT_EQ(caixa.botoes, BotoesDialogo{BotaoDialogo::mbOK}.Bits());
        }
    }
}

TEST(EscreverLog, UmaMensagemVaziaMostraAindaASuaCaixa)
{
    Gravadores gravadores;
    // No text means no log lines, yet the error box still appears.
    EscreverLog(gravadores.destino, QString(), tmErro);
    EXPECT_TRUE(gravadores.linhas.linhas.isEmpty());
    ASSERT_EQ(gravadores.caixas.caixas.size(), 1u);
    EXPECT_TRUE(gravadores.caixas.caixas.front().mensagem.isEmpty());
}

TEST(BotoesDialogo, SimEOBitMaisBaixo)
{
    // A button's bit is its position: mbYes 0 and mbNo 1 give 3, mbOK 2 gives 4, mbHelp 10 gives
    // 1024. The extra parentheses keep the comma inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((BotoesDialogo{BotaoDialogo::mbYes, BotaoDialogo::mbNo}.Bits()), 0b11);
    EXPECT_EQ(BotoesDialogo{BotaoDialogo::mbOK}.Bits(), 0b100);
    EXPECT_EQ(BotoesDialogo{BotaoDialogo::mbHelp}.Bits(), 1u << 10);
}

TEST(Windows1252, OsCaracteresDoProcedimentoViajamUmByteCada)
{
    const QString texto = QString::fromUtf8("çãáú—€");
    EXPECT_EQ(ParaWindows1252(texto), QByteArray("\xE7\xE3\xE1\xFA\x97\x80"));
    EXPECT_EQ(DeWindows1252(ParaWindows1252(texto)), texto);
}

TEST(Windows1252, CadaByteVaiEVolta)
{
    QByteArray todos;
    // Includes the five bytes to which Windows-1252 assigns no character, such as 81; they must
    // survive the round trip too.
    for (int b = 0; b < 256; ++b)
        todos.append(static_cast<char>(b));
    EXPECT_EQ(ParaWindows1252(DeWindows1252(todos)), todos);
}

TEST(Windows1252, OQueNaoCabeFicaPontoDeInterrogacao)
{
    // U+1F600 takes two UTF-16 units in a QString but must give one question mark, not two.
    EXPECT_EQ(ParaWindows1252(QString::fromUtf8("a\u0101b\U0001F600c")), QByteArray("a?b?c"));
}

} // namespace
