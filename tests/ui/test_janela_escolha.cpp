#include "JanelaTeste.h"

#include "db/Ligacao.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QAccessible>
#include <QSignalSpy>
#include <QTimer>

namespace {

// ---- the operator's choices

TEST_F(Janela, DesmarcarTodasComOSeletorVazioMostraACaixaPadraoEDeixaOPainelVazio)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    const Controlos c(*janela);

    QTest::mouseClick(c.todas, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaLigacao(*janela));
    ASSERT_TRUE(c.todas->isChecked());
    EXPECT_FALSE(c.bases->isEnabled());
    EXPECT_TRUE(Caixas().empty());

    QTest::mouseClick(c.todas, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaLigacao(*janela));
    EXPECT_FALSE(c.todas->isChecked());
    EXPECT_TRUE(c.bases->isEnabled());
    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas().front().titulo, "Tarvo");
    EXPECT_EQ(Caixas().front().icone, QMessageBox::Critical);
    EXPECT_FALSE(Caixas().front().texto.isEmpty());
    EXPECT_TRUE(c.entidade->Legenda().isEmpty());
    EXPECT_FALSE(janela->Conexao().Aberta());
}

class EscolhaDeBase : public Janela {
protected:
    EscolhaDeBase()
    {
        definicoes_.ListarBases({a_.Caminho(), b_.Caminho()});
        janela_ = Abrir();
        QTest::mouseClick(Controlos(*janela_).todas, Qt::LeftButton);
        if (!EsperarFimDaLigacao(*janela_))
            throw std::runtime_error("unchecking \"Todas\" never came back");
    }

    BasePayroll a_{Empresa(kNomeA)};
    BasePayroll b_{Empresa(kNomeB)};
    std::unique_ptr<TfrmMain> janela_;
};

TEST_F(EscolhaDeBase, DesmarcarTodasLigaAoCaminhoQueOSeletorMostra)
{
    const Controlos c(*janela_);
    EXPECT_FALSE(c.todas->isChecked());
    EXPECT_TRUE(c.bases->isEnabled());
    EXPECT_EQ(janela_->Conexao().Path(), a_.Caminho());
    EXPECT_TRUE(janela_->Conexao().Aberta());
    EXPECT_EQ(c.entidade->Legenda(), kNomeA);
    EXPECT_EQ(OutrasLigacoes(a_).size(), 1);
    EXPECT_TRUE(Caixas().empty());
}

TEST_F(EscolhaDeBase, EscolherOItemAtualNaoAbreNada)
{
    const Controlos c(*janela_);
    const QStringList antes = OutrasLigacoes(a_);
    ASSERT_EQ(antes.size(), 1);

    c.bases->setFocus();
    const QSignalSpy escolhido(c.bases, &QComboBox::activated);
    c.bases->showPopup();
    QAbstractItemView* lista = c.bases->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
    QTest::keyClick(lista, Qt::Key_Return);
    ASSERT_EQ(escolhido.count(), 1);

    EXPECT_EQ(c.bases->Texto(), a_.Caminho());
    EXPECT_EQ(OutrasLigacoes(a_), antes);
    EXPECT_TRUE(OutrasLigacoes(b_).isEmpty());
    EXPECT_EQ(c.entidade->Legenda(), kNomeA);
}

TEST_F(EscolhaDeBase, EscolherOutraBaseDesligaAAnteriorEMostraONovoNome)
{
    const Controlos c(*janela_);
    c.bases->setFocus();
    QTest::keyClick(c.bases, Qt::Key_Down);
    ASSERT_TRUE(EsperarFimDaLigacao(*janela_));

    EXPECT_EQ(c.bases->Texto(), b_.Caminho());
    EXPECT_EQ(janela_->Conexao().Path(), b_.Caminho());
    EXPECT_TRUE(janela_->Conexao().Aberta());
    EXPECT_TRUE(OutrasLigacoes(a_).isEmpty());
    EXPECT_EQ(OutrasLigacoes(b_).size(), 1);
    EXPECT_EQ(c.entidade->Legenda(), kNomeB);
}

// The selector keeps its 121 pixels, which show the start of a path; the
// whole of it is the tooltip and the accessible description, of the closed
// selector and of each item of its list.
TEST_F(EscolhaDeBase, OCaminhoInteiroNaDicaENaDescricaoAcessivel)
{
    const Controlos c(*janela_);
    ASSERT_EQ(c.bases->width(), 121);
    ASSERT_GT(c.bases->fontMetrics().horizontalAdvance(a_.Caminho()), 121);
    QAccessibleInterface* fechado = QAccessible::queryAccessibleInterface(c.bases);
    EXPECT_EQ(c.bases->toolTip(), a_.Caminho());
    EXPECT_EQ(fechado->text(QAccessible::Description), a_.Caminho());

    c.bases->setFocus();
    QTest::keyClick(c.bases, Qt::Key_Down);
    ASSERT_TRUE(EsperarFimDaLigacao(*janela_));
    EXPECT_EQ(c.bases->toolTip(), b_.Caminho());
    EXPECT_EQ(fechado->text(QAccessible::Description), b_.Caminho());

    c.bases->showPopup();
    QAbstractItemView* lista = c.bases->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
    QAccessibleInterface* itens = QAccessible::queryAccessibleInterface(lista);
    ASSERT_NE(itens, nullptr);
    QStringList descricoes;
    for (int i = 0; i < itens->childCount(); ++i)
        descricoes << itens->child(i)->text(QAccessible::Description);
    EXPECT_EQ(descricoes, (QStringList{a_.Caminho(), b_.Caminho()}));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(lista->model()->index(i, 0).data(Qt::ToolTipRole).toString(), (QStringList{a_.Caminho(), b_.Caminho()}[i]));
    c.bases->hidePopup();
}

TEST_F(EscolhaDeBase, MarcarTodasEsvaziaOPainelEFechaALigacao)
{
    const Controlos c(*janela_);
    c.bases->setFocus();
    QTest::keyClick(c.bases, Qt::Key_Down);
    ASSERT_TRUE(EsperarFimDaLigacao(*janela_));
    ASSERT_EQ(c.entidade->Legenda(), kNomeB);

    QTest::mouseClick(c.todas, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaLigacao(*janela_));

    EXPECT_TRUE(c.todas->isChecked());
    EXPECT_TRUE(c.entidade->Legenda().isEmpty());
    EXPECT_FALSE(janela_->Conexao().Aberta());
    EXPECT_TRUE(OutrasLigacoes(b_).isEmpty());
    EXPECT_FALSE(c.bases->isEnabled());
    EXPECT_EQ(c.bases->TextoMostrado(), b_.Caminho());

    // While checked, a change of the selector connects nothing.
    c.bases->DefinirTexto(a_.Caminho());
    EXPECT_FALSE(janela_->Conexao().Aberta());
    EXPECT_TRUE(OutrasLigacoes(a_).isEmpty());
    EXPECT_TRUE(Caixas().empty());
}

// The selector changed by code while the attempt for "Todas" unchecked
// still waits on a slow attachment: the last choice is the one connected,
// and the panel shows its company, not the earlier one's.
TEST_F(Janela, UmaEscolhaDuranteUmaLigacaoEmCursoFicaAUltima)
{
    BasePayroll a(Empresa(kNomeA));
    BasePayroll b(Empresa(kNomeB));
    a.Executar(QStringLiteral("CREATE SEQUENCE G_LENTO"));
    a.Executar(QStringLiteral("CREATE TRIGGER LIGAR_LENTO ON CONNECT AS DECLARE i INTEGER = 0; BEGIN "
                              "IF (GEN_ID(G_LENTO, 1) = 1) THEN WHILE (i < 15000000) DO i = i + 1; END"));
    definicoes_.ListarBases({a.Caminho(), b.Caminho()});
    const auto janela = Abrir();
    const Controlos c(*janela);

    bool aEsperar = false;
    QTimer::singleShot(100, [&] {
        aEsperar = janela->EmLigacao();
        c.bases->DefinirTexto(b.Caminho());
    });
    QTest::mouseClick(c.todas, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return aEsperar || c.bases->Texto() == b.Caminho(); }));
    ASSERT_TRUE(EsperarFimDaLigacao(*janela));

    EXPECT_TRUE(aEsperar);
    EXPECT_EQ(janela->Conexao().Path(), b.Caminho());
    EXPECT_TRUE(janela->Conexao().Aberta());
    EXPECT_EQ(c.entidade->Legenda(), kNomeB);
    EXPECT_TRUE(OutrasLigacoes(a).isEmpty());
    EXPECT_EQ(OutrasLigacoes(b).size(), 1);
    EXPECT_TRUE(c.bases->isEnabled());
    EXPECT_TRUE(c.aplicar->isEnabled());
    EXPECT_TRUE(Caixas().empty());
}

// "Acerca de" opened while the attempt waits holds nothing: the attempt's
// end shows the company and gives the commands back with the box still open.
TEST_F(Janela, OAcercaDeAbertoDuranteUmaLigacaoNaoARetem)
{
    BasePayroll a(Empresa(kNomeA));
    BasePayroll b(Empresa(kNomeB));
    a.Executar(QStringLiteral("CREATE SEQUENCE G_LENTO"));
    a.Executar(QStringLiteral("CREATE TRIGGER LIGAR_LENTO ON CONNECT AS DECLARE i INTEGER = 0; BEGIN "
                              "IF (GEN_ID(G_LENTO, 1) = 1) THEN WHILE (i < 15000000) DO i = i + 1; END"));
    definicoes_.ListarBases({a.Caminho(), b.Caminho()});
    const auto janela = Abrir();
    const Controlos c(*janela);

    bool aberto = false;
    bool aEsperarAoAbrir = false;
    bool ligadaComACaixaAberta = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (caixa == nullptr || caixa->objectName() != QStringLiteral("dlgAcercaDe"))
            return;
        aberto = true;
        aEsperarAoAbrir = c.entidade->Legenda().isEmpty() && !c.aplicar->isEnabled();
        vigia.stop();
        ligadaComACaixaAberta =
            QTest::qWaitFor([&] { return c.entidade->Legenda() == kNomeA && c.aplicar->isEnabled(); }, 10000);
        caixa->reject();
    });
    vigia.start(10);
    QTimer::singleShot(100, [&] { QTest::keyClick(janela.get(), Qt::Key_F1); });
    QTest::mouseClick(c.todas, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return aberto && !vigia.isActive() && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_TRUE(EsperarFimDaLigacao(*janela));

    EXPECT_TRUE(aEsperarAoAbrir);
    EXPECT_TRUE(ligadaComACaixaAberta);
    EXPECT_EQ(c.entidade->Legenda(), kNomeA);
    EXPECT_TRUE(Caixas().empty());
}

// Destroyed while the attempt waits: the worker is waited for, its end
// finds no window, and no attachment is left.
TEST_F(Janela, DestruidaDuranteUmaLigacaoNaoDeixaLigacaoNemChamadaPendente)
{
    BasePayroll a(Empresa(kNomeA));
    BasePayroll b(Empresa(kNomeB));
    a.Executar(QStringLiteral("CREATE SEQUENCE G_LENTO"));
    a.Executar(QStringLiteral("CREATE TRIGGER LIGAR_LENTO ON CONNECT AS DECLARE i INTEGER = 0; BEGIN "
                              "IF (GEN_ID(G_LENTO, 1) = 1) THEN WHILE (i < 15000000) DO i = i + 1; END"));
    definicoes_.ListarBases({a.Caminho(), b.Caminho()});
    auto janela = Abrir();

    QTest::mouseClick(Controlos(*janela).todas, Qt::LeftButton);
    ASSERT_TRUE(janela->EmLigacao());
    janela.reset();
    Ocioso();

    EXPECT_TRUE(OutrasLigacoes(a).isEmpty());
    EXPECT_TRUE(Caixas().empty());
}

// The panel is emptied before the connection moves, so a failure never
// leaves the previous database's company beside the new path.
TEST_F(Janela, UmaEscolhaQueFalhaMostraACaixaPadraoEDeixaOPainelVazio)
{
    for (const bool ficheiroEmFalta : {true, false}) {
        const char* nome = ficheiroEmFalta ? "missing database" : "company name unreadable";
        BasePayroll a(Empresa(kNomeA));
        BasePayroll b(Empresa(kNomeB));
        b.Executar(QStringLiteral("DROP TABLE U_EMPRESA"));
        const QString outra = ficheiroEmFalta ? b.Caminho() + QStringLiteral(".nao-existe") : b.Caminho();
        definicoes_.ListarBases({a.Caminho(), outra});
        const auto janela = Abrir();
        const Controlos c(*janela);
        QTest::mouseClick(c.todas, Qt::LeftButton);
        ASSERT_TRUE(EsperarFimDaLigacao(*janela));
        ASSERT_EQ(c.entidade->Legenda(), kNomeA) << nome;
        Responder({});

        c.bases->setFocus();
        QTest::keyClick(c.bases, Qt::Key_Down);
        ASSERT_TRUE(EsperarFimDaLigacao(*janela));

        ASSERT_EQ(Caixas().size(), 1u) << nome;
        EXPECT_EQ(Caixas().front().titulo, "Tarvo") << nome;
        EXPECT_EQ(Caixas().front().icone, QMessageBox::Critical) << nome;
        EXPECT_EQ(c.bases->Texto(), outra) << nome;
        EXPECT_TRUE(c.entidade->Legenda().isEmpty()) << nome;
        EXPECT_EQ(janela->Conexao().Path(), outra) << nome;
        EXPECT_TRUE(OutrasLigacoes(a).isEmpty()) << nome;
    }
}

} // namespace
