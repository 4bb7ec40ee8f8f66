/*
 * Opens the message boxes of CaixasQt, and the default one that ProtegerHandler shows for an
 * exception, and checks what they displayed and returned. A RespondedorCaixas plays the user: it
 * takes one answer for each box expected and records what it saw in vistas(). It has to exist
 * before the call that opens a box, since that call returns the answer. The tests also cover two
 * pieces of state shared across the application, the override cursor and a pending request to end.
 */
#include "CaixaAberta.h"
#include "shell/CaixasQt.h"
#include "shell/CursorTemporario.h"
#include "shell/Erro.h"
#include "shell/ErroNaoTratado.h"
#include "shell/PedidoFim.h"
#include "shell/TituloAplicacao.h"

#include <gtest/gtest.h>

namespace {

class CaixasReais : public ::testing::Test {
protected:
    // The error and information captions start with this title, as in "Tarvo - Aviso", and the
    // default box shows it alone. The caption of MostrarAviso is plain "Aviso".
    void SetUp() override { DefinirTituloAplicacao(QStringLiteral("Tarvo")); }

    CaixasQt caixas_;
};

TEST_F(CaixasReais, ErroEInformacaoTemOTituloOIconeEUmOk)
{
    // Answers are used in order: Enter closes the error box and Escape the information box, so
    // either key is enough when OK is the sole button.
    RespondedorCaixas respondedor({Tecla(Qt::Key_Return), Tecla(Qt::Key_Escape)});
    caixas_.MostrarErro(QStringLiteral("linha 1\r\nlinha 2"));
    caixas_.MostrarInformacao(QStringLiteral("feito"));

    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(respondedor.vistas().size(), 2u);
    const CaixaVista& erro = respondedor.vistas()[0];
    EXPECT_EQ(erro.titulo, QStringLiteral("Tarvo - Aviso"));
    EXPECT_EQ(erro.texto, QStringLiteral("linha 1\r\nlinha 2"));
    EXPECT_EQ(erro.icone, QMessageBox::Critical);
    EXPECT_EQ(erro.botoes, QStringList{"OK"});
    const CaixaVista& info = respondedor.vistas()[1];
    EXPECT_EQ(info.titulo, QString::fromUtf8("Tarvo - Informação"));
    EXPECT_EQ(info.icone, QMessageBox::Information);
    EXPECT_EQ(info.botoes, QStringList{"OK"});
}

struct CasoAviso {
    BotoesDialogo botoes;
    RespondedorCaixas::Resposta resposta;
    int esperado;
    const char* nome;
};

TEST_F(CaixasReais, OAvisoRespondePorTeclaEPelaCaixaDeFechar)
{
    const BotoesDialogo simNao{BotaoDialogo::mbYes, BotaoDialogo::mbNo};
    const BotoesDialogo ok{BotaoDialogo::mbOK};
    // Escape and the close box are not the same. Escape gives mrNo with Yes/No and mrOk with OK
    // alone, while the close box gives mrCancel in both, even though no such button is shown.
    const CasoAviso casos[] = {
        {simNao, Tecla(Qt::Key_Return), mrYes, "Yes/No Enter"},
        {simNao, Tecla(Qt::Key_Escape), mrNo, "Yes/No Esc"},
        {simNao, CaixaFechar(), mrCancel, "Yes/No close box"},
        {ok, Tecla(Qt::Key_Return), mrOk, "OK Enter"},
        {ok, Tecla(Qt::Key_Escape), mrOk, "OK Esc"},
        {ok, CaixaFechar(), mrCancel, "OK close box"},
    };
    for (const CasoAviso& caso : casos) {
        // A new responder for each case, so that vistas() holds this one box.
        RespondedorCaixas respondedor({caso.resposta});
        EXPECT_EQ(caixas_.MostrarAviso(QStringLiteral("Pergunta?"), caso.botoes), caso.esperado) << caso.nome;
        ASSERT_EQ(respondedor.vistas().size(), 1u) << caso.nome;
        EXPECT_EQ(respondedor.vistas()[0].titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(respondedor.vistas()[0].icone, QMessageBox::Warning);
    }
}

TEST_F(CaixasReais, OsBotoesDoAvisoSaoOsPortuguesesPorOrdem)
{
    RespondedorCaixas respondedor({Tecla(Qt::Key_Escape), Tecla(Qt::Key_Escape)});
    caixas_.MostrarAviso(QStringLiteral("?"), {BotaoDialogo::mbYes, BotaoDialogo::mbNo});
    caixas_.MostrarAviso(QStringLiteral("?"), {BotaoDialogo::mbOK});
    ASSERT_EQ(respondedor.vistas().size(), 2u);
    // The ampersand marks the shortcut letter and is part of the button text compared here. Yes
    // comes first and is the default.
    EXPECT_EQ(respondedor.vistas()[0].botoes, (QStringList{"&Sim", QString::fromUtf8("&Não")}));
    EXPECT_EQ(respondedor.vistas()[0].botaoPadrao, QStringLiteral("&Sim"));
    EXPECT_EQ(respondedor.vistas()[1].botoes, QStringList{"OK"});
}

TEST_F(CaixasReais, ASetaMostraSeEnquantoUmaCaixaEsperaEAAmpulhetaVolta)
{
    // Set before the boxes open and alive until the end of the test, so the final checks see the
    // cursor that the boxes gave back.
    const CursorTemporario ampulheta(Qt::WaitCursor);
    RespondedorCaixas respondedor({Tecla(Qt::Key_Return), Tecla(Qt::Key_Return), Tecla(Qt::Key_Return)});
    caixas_.MostrarErro(QStringLiteral("e"));
    caixas_.MostrarInformacao(QStringLiteral("i"));
    caixas_.MostrarAviso(QStringLiteral("a"), {BotaoDialogo::mbOK});
    ASSERT_EQ(respondedor.vistas().size(), 3u);
    for (const CaixaVista& vista : respondedor.vistas())
        EXPECT_EQ(vista.cursor, Qt::ArrowCursor) << vista.texto.toStdString();
    // The pointer is null when no override cursor is left, so this must stop the test before the
    // shape is read. A box that failed to take its arrow back would leave ArrowCursor on top.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST_F(CaixasReais, UmFimPedidoFechaTodasAsCaixasDeImediato)
{
    // No answers are given, as no box may appear.
    RespondedorCaixas respondedor({});
    // Must come before the calls: with an end pending they return at once, and the question gives
    // mrCancel, the same as the close box.
    PedirFim(1);
    caixas_.MostrarErro(QStringLiteral("nunca visto"));
    EXPECT_EQ(caixas_.MostrarAviso(QStringLiteral("nunca visto"), {BotaoDialogo::mbYes, BotaoDialogo::mbNo}), mrCancel);
    ProtegerHandler([] { throw Erro(QStringLiteral("nunca visto")); });
    // The request outlives this test unless it is withdrawn. The events are then processed so that
    // a box merely put off until later would still be recorded.
    CancelarPedidoFim();
    QApplication::processEvents();
    EXPECT_TRUE(respondedor.vistas().empty());
}

struct CasoPadrao {
    const char* mensagem;
    const char* mostrada;
};

TEST_F(CaixasReais, ACaixaPadraoAcrescentaPontoFinalSoDepoisDeCodigosMaiores)
{
    // The full stop is added when the last character's code is above that of '.' itself (2E). '!'
    // is 21 and ')' is 29, so they stay as they are; '/' is 2F and gets one, as letters do. An
    // empty message stays empty.
    const CasoPadrao casos[] = {
        {"Falhou", "Falhou."},
        {"Falhou.", "Falhou."},
        {"Falhou!", "Falhou!"},
        {"Falhou)", "Falhou)"},
        {"Falhou/", "Falhou/."},
        {"", ""},
    };
    for (const CasoPadrao& caso : casos) {
        RespondedorCaixas respondedor({Tecla(Qt::Key_Return)});
        // ProtegerHandler turns the exception into a box and does not let it through; otherwise
        // the test would end here.
        ProtegerHandler([&] { throw Erro(QString::fromUtf8(caso.mensagem)); });
        ASSERT_EQ(respondedor.vistas().size(), 1u) << caso.mensagem;
        EXPECT_EQ(respondedor.vistas()[0].texto, QString::fromUtf8(caso.mostrada));
        EXPECT_EQ(respondedor.vistas()[0].titulo, QStringLiteral("Tarvo"));
        EXPECT_EQ(respondedor.vistas()[0].icone, QMessageBox::Critical);
        EXPECT_EQ(respondedor.vistas()[0].botoes, QStringList{"OK"});
    }
}

TEST_F(CaixasReais, ACaixaPadraoMostraTambemExcecoesAlheias)
{
    RespondedorCaixas respondedor({Tecla(Qt::Key_Return)});
    // An exception from the standard library is shown by its what() text, read as UTF-8, and
    // follows the same full stop rule.
    ProtegerHandler([] { throw std::runtime_error("sem memória"); });
    ASSERT_EQ(respondedor.vistas().size(), 1u);
    EXPECT_EQ(respondedor.vistas()[0].texto, QString::fromUtf8("sem memória."));
}

} // namespace
