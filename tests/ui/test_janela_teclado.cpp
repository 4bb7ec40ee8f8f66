#include "JanelaTeste.h"

#include "CasosNomeados.h"

#include <ostream>

namespace {

// ---- keyboard

struct CasoTab {
    const char* nome;
    QStringList bases;
    QStringList ordem; // from the first focus, one Tab each, back to the start
};

class OrdemTab : public Janela, public ::testing::WithParamInterface<CasoTab> {};

TEST_P(OrdemTab, OPrimeiroFocoETodasETabPercorreAsParagensAtivas)
{
    definicoes_.ListarBases(GetParam().bases);
    const auto janela = Abrir();
    QStringList vistos;
    for (int i = 0; i < GetParam().ordem.size(); ++i) {
        QWidget* foco = QApplication::focusWidget();
        vistos << (foco ? foco->objectName() : QStringLiteral("(nenhum)"));
        QTest::keyClick(foco ? foco : janela.get(), Qt::Key_Tab);
    }
    EXPECT_EQ(vistos, GetParam().ordem);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), GetParam().ordem.first());
}

INSTANTIATE_TEST_SUITE_P(
    Estados, OrdemTab,
    ::testing::Values(CasoTab{"seletor_ativo", {}, {"dxceBDAll", "dxiedtBaseDados", "mLog", "btnAplicar", "btnFechar"}},
                      CasoTab{"todas_marcada",
                              {"/nao/existe/a.fdb", "/nao/existe/b.fdb"},
                              {"dxceBDAll", "mLog", "btnAplicar", "btnFechar"}}),
    NomeDoCaso);

struct CasoEnter {
    const char* foco;
    Qt::Key tecla;
    bool aplica; // the run's summary box appears
    bool fecha;
};

void PrintTo(const CasoEnter& caso, std::ostream* saida)
{
    *saida << caso.foco;
}

class TeclaEnter : public Janela, public ::testing::WithParamInterface<CasoEnter> {};

TEST_P(TeclaEnter, EnterPrimeOBotaoPadraoSalvoSeOFocoOTomar)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    QWidget* foco = Achar<QWidget>(*janela, GetParam().foco);
    foco->setFocus();
    ASSERT_TRUE(foco->hasFocus());

    QTest::keyClick(foco, GetParam().tecla);
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));
    Ocioso();

    std::vector<QString> textos;
    for (const CaixaVista& vista : Caixas())
        textos.push_back(vista.texto);
    EXPECT_EQ(textos, GetParam().aplica ? std::vector<QString>{kNenhumaParaAtualizar} : std::vector<QString>{});
    EXPECT_EQ(janela->isVisible(), !GetParam().fecha);
}

INSTANTIATE_TEST_SUITE_P(
    Focos, TeclaEnter,
    ::testing::Values(CasoEnter{"dxceBDAll", Qt::Key_Return, true, false},
                      CasoEnter{"dxiedtBaseDados", Qt::Key_Return, true, false},
                      CasoEnter{"edtDespacho", Qt::Key_Enter, true, false},
                      CasoEnter{"btnAplicar", Qt::Key_Return, true, false},
                      CasoEnter{"btnFechar", Qt::Key_Return, false, true},
                      CasoEnter{"mLog", Qt::Key_Return, false, false},
                      CasoEnter{"btnFechar", Qt::Key_Escape, false, false},
                      CasoEnter{"dxceBDAll", Qt::Key_Escape, false, false}),
    [](const auto& info) {
        return std::string(info.param.foco) + (info.param.tecla == Qt::Key_Escape ? "_Esc" : "_Enter");
    });

class FocoAposExecucao : public Janela, public ::testing::WithParamInterface<const char*> {};

TEST_P(FocoAposExecucao, OFocoVoltaDepoisDaExecucaoEEnterIniciaAProxima)
{
    BasePayroll base(Empresa(kNomeA));
    definicoes_.ListarBases({base.Caminho()});
    const auto janela = Abrir();
    const Controlos c(*janela);
    QWidget* inicial = Achar<QWidget>(*janela, GetParam());
    inicial->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(inicial->hasFocus());
    Responder({Tecla(Qt::Key_Return), Tecla(Qt::Key_Return)});

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(Esperar([&] { return Caixas().size() == 1; }));
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));
    EXPECT_EQ(Caixas()[0].texto, kSucessoTodas);
    Reativar(*janela);
    EXPECT_EQ(QApplication::focusWidget(), inicial);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(Esperar([&] { return Caixas().size() == 2; }));
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));
    EXPECT_EQ(Caixas()[1].texto, QStringLiteral("Nenhuma Base de Dados foi atualizada com sucesso."));
    EXPECT_TRUE(c.log->Linhas().contains(QString::fromUtf8("Tabela de IRS 2026011 já existe.")));
    Reativar(*janela);
    EXPECT_EQ(QApplication::focusWidget(), inicial);
}

INSTANTIATE_TEST_SUITE_P(Focos, FocoAposExecucao, ::testing::Values("dxceBDAll", "dxiedtBaseDados", "btnAplicar"));

// ---- the update run from the window

TEST_F(Janela, DuranteOResumoSoOFecharFicaAtivoENadaFecha)
{
    BasePayroll base(Empresa(kNomeA));
    definicoes_.ListarBases({base.Caminho()});
    const auto janela = Abrir();
    const Controlos c(*janela);

    bool aplicarAtivo = true, fecharAtivo = true, fechou = true, todasAtiva = true, basesAtivo = true;
    Responder({[&](QMessageBox& caixa) {
        aplicarAtivo = c.aplicar->isEnabled();
        fecharAtivo = c.fechar->isEnabled();
        todasAtiva = c.todas->isEnabled();
        basesAtivo = c.bases->isEnabled();
        fechou = janela->close();
        caixa.done(0);
    }});
    QTest::keyClick(janela.get(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(Esperar([&] { return !Caixas().empty(); }));

    EXPECT_EQ(Caixas().front().texto, kSucessoTodas);
    EXPECT_EQ(Caixas().front().cursor, Qt::ArrowCursor);
    EXPECT_FALSE(aplicarAtivo);
    // It asks during the run; with the summary showing, nothing is left to stop.
    EXPECT_TRUE(fecharAtivo);
    EXPECT_FALSE(todasAtiva);
    EXPECT_FALSE(basesAtivo);
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(c.log->Linhas().contains(QStringLiteral("Base de Dados atualizada com sucesso.")));
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 1);

    ASSERT_TRUE(EsperarFimDaExecucao(*janela));
    Ocioso();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(c.aplicar->isEnabled());
    EXPECT_TRUE(c.fechar->isEnabled());
    EXPECT_TRUE(c.todas->isEnabled());
    EXPECT_TRUE(c.bases->isEnabled());
    EXPECT_TRUE(janela->isVisible());

    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    QTest::keyClick(janela.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(Esperar([&] { return !janela->isVisible(); }));
}

} // namespace
