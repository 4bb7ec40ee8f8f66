/*
 * Drives the real main window through its widgets and checks what the operator, the database
 * server and accessibility clients would see. A test writes the list of databases into the test
 * settings, opens the window, acts with mouse or keyboard, then compares widget state, recorded
 * message boxes, log lines and the attachments open on the databases. The order matters: the
 * settings have to be in place before the window is constructed, because its initial state comes
 * from them. The shared fixture swaps in a message box implementation and a responder, so a box is
 * recorded and dismissed without a person. Later groups cover layout, keyboard, focus, a whole
 * update run, and pixel comparisons of grabbed images.
 */
#include "BasePayroll.h"
#include "CaixaAberta.h"
#include "CaixasQt.h"
#include "CasosNomeados.h"
#include "DefinicoesTeste.h"
#include "EstiloEditores.h"
#include "Ligacao.h"
#include "PainelLegenda.h"
#include "MetricasLinha.h"
#include "PainelLog.h"
#include "RunLog.h"
#include "SeletorLista.h"
#include "TfrmMain.h"
#include "TituloAplicacao.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>
#include <gtest/gtest.h>
#include <ostream>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The names differ so that the caption of the panel tells which of two databases the window is
// connected to.
const QString kNomeA = QStringLiteral("Construções Açorianas, Lda.");
const QString kNomeB = QStringLiteral("Pescas de São Miguel, S.A.");
const QString kSucessoTodas = QStringLiteral("Todas as Bases de Dados atualizadas com sucesso.");
const QString kNenhumaParaAtualizar = QString::fromUtf8("Não há nenhuma Base de Dados para atualizar.");

// Sets just the company name; the rest of the variant keeps its defaults.
VariantePayroll Empresa(const QString& nome)
{
    VariantePayroll variante;
    variante.nomeEmpresa = nome;
    return variante;
}

// The user attachments to the database other than the fixture's own.
QStringList OutrasLigacoes(const BasePayroll& base)
{
    QStringList ids;
    // CURRENT_CONNECTION leaves out the connection that runs this query, and the system flag
    // leaves out the server's own attachments. What remains is the window's connection, so an
    // empty list means that the window has let go of the database.
    for (const QStringList& linha : base.Linhas(QStringLiteral(
             "SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS "
             "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0")))
        ids << linha.value(0);
    return ids;
}

// Searches the window's whole tree of children by object name and by type, so a control that has
// the right name but another class is not found either. It throws instead of returning null, which
// fails the test with the missing name and spares the callers a check.
template <typename T>
T* Achar(const QWidget& janela, const char* nome)
{
    T* controlo = janela.findChild<T*>(QString::fromLatin1(nome));
    if (controlo == nullptr)
        throw std::runtime_error(std::string("the window has no ") + nome);
    return controlo;
}

// Looks up the controls the tests use, in one go, and throws if one is absent. The pointers are
// borrowed from the window and are good for as long as it lives.
struct Controlos {
    explicit Controlos(const TfrmMain& j)
        : anoIRS(Achar<SeletorLista>(j, "dxiedtAnoIRS")),
          bases(Achar<SeletorLista>(j, "dxiedtBaseDados")),
          todas(Achar<QCheckBox>(j, "dxceBDAll")),
          sobrepor(Achar<QCheckBox>(j, "dxceOverride")),
          entidade(Achar<PainelLegenda>(j, "dbpnlEntidade")),
          log(Achar<PainelLog>(j, "mLog")),
          despacho(Achar<QLineEdit>(j, "edtDespacho")),
          aplicar(Achar<QPushButton>(j, "btnAplicar")),
          fechar(Achar<QPushButton>(j, "btnFechar"))
    {
    }
    SeletorLista* anoIRS;
    SeletorLista* bases;
    QCheckBox* todas;
    QCheckBox* sobrepor;
    PainelLegenda* entidade;
    PainelLog* log;
    QLineEdit* despacho;
    QPushButton* aplicar;
    QPushButton* fechar;
};

// Base of the window tests. It installs test settings and recorded message boxes before a window
// exists, and gives the helpers that open the window and wait for events.
class Janela : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the box implementation and the
    // responder are already in place. The title set here is the one that the tests expect on the
    // boxes.
    Janela() { DefinirTituloAplicacao(QStringLiteral("Tarvo")); }
    // The previous implementation goes back before the members are destroyed; otherwise the global
    // pointer would be left on a destroyed caixasQt_.
    ~Janela() override { DefinirCaixas(anteriores_); }

    // Creates the window, which reads the settings at that moment, so ListarBases or
    // EscreverUtilizador has to be called first. Passing false leaves it hidden, for tests of the
    // state before the first show. A shown window is waited for until active, since focus and
    // shortcuts depend on that.
    std::unique_ptr<TfrmMain> Abrir(bool mostrar = true)
    {
        auto janela = std::make_unique<TfrmMain>();
        if (mostrar) {
            janela->show();
            janela->activateWindow();
            if (!QTest::qWaitForWindowActive(janela.get()))
                throw std::runtime_error("the window never became active");
        }
        return janela;
    }

    // As the window manager does when a box closes; offscreen does not.
    static void Reativar(QWidget& janela)
    {
        janela.activateWindow();
        if (!QTest::qWaitForWindowActive(&janela))
            throw std::runtime_error("the window never became active again");
    }

    // Lets the event loop go idle at least once.
    static void Ocioso() { QTest::qWait(20); }

    // Polls the condition while the event loop keeps running between checks, so work started by a
    // key press can go on. It returns false once the time is exceeded; the condition is tested
    // first, so one that already holds returns true at once.
    static bool Esperar(const std::function<bool()>& condicao, int milissegundos = 60000)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (!condicao()) {
            if (relogio.elapsed() > milissegundos)
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    // The boxes seen by the current responder, in the order they appeared. The reference belongs
    // to that responder, so a call to Responder invalidates it.
    const std::vector<CaixaVista>& Caixas() const { return caixas_->vistas(); }
    // Replaces the responder, which also starts the list of seen boxes afresh. Tests use it to
    // give scripted answers, or with an empty list to forget earlier boxes.
    void Responder(std::vector<RespondedorCaixas::Resposta> respostas)
    {
        caixas_ = std::make_unique<RespondedorCaixas>(std::move(respostas));
    }

    // Declared first so that the settings outlive the other members, as destruction runs in
    // reverse order.
    DefinicoesTeste definicoes_;
    // Has to be declared before anteriores_, whose initialiser hands its address to DefinirCaixas
    // and keeps the implementation that was set until then. The type there is written ::Caixas
    // because the member function of the same name hides it.
    CaixasQt caixasQt_;
    ::Caixas* anteriores_ = DefinirCaixas(&caixasQt_);
    // Any box that opens is read and closed, so a test never hangs on one.
    std::unique_ptr<RespondedorCaixas> caixas_ = std::make_unique<RespondedorCaixas>(std::vector<RespondedorCaixas::Resposta>{});
};

// ---- creation

struct CasoCriacao {
    const char* nome;
    // How many databases are created and listed in the settings before the window opens.
    int bases;
    bool todas;
    // Whether the selector can be used, which is the opposite of todas in these cases.
    bool seletorAtivo;
    // Whether the window is connected to the first database as soon as it has been created.
    bool ligada;
};

class Criacao : public Janela, public ::testing::WithParamInterface<CasoCriacao> {};

TEST_P(Criacao, AJanelaAbreNoEstadoQueAListaDeBasesDa)
{
    const CasoCriacao& caso = GetParam();
    std::vector<std::unique_ptr<BasePayroll>> bases;
    QStringList caminhos;
    for (int i = 0; i < caso.bases; ++i) {
        // Only the first database gets name A, so finding A in the panel proves that the first
        // path was the one connected.
        bases.push_back(std::make_unique<BasePayroll>(Empresa(i == 0 ? kNomeA : kNomeB)));
        caminhos << bases.back()->Caminho();
    }
    definicoes_.ListarBases(caminhos);

    // The window stays hidden here, so the checks that follow see what the constructor did without
    // help from a show event.
    const auto janela = Abrir(false);
    const Controlos c(*janela);

    // Before the window is first shown.
    EXPECT_EQ(c.todas->isChecked(), caso.todas);
    EXPECT_EQ(c.bases->isEnabled(), caso.seletorAtivo);
    EXPECT_EQ(c.bases->Itens().valores, caminhos);
    // value(0) gives an empty string when the list is empty, so the same line covers the case
    // without paths.
    EXPECT_EQ(c.bases->Texto(), caminhos.value(0));
    EXPECT_EQ(c.bases->TextoMostrado(), caminhos.value(0));
    EXPECT_EQ(janela->Conexao().Aberta(), caso.ligada);
    EXPECT_EQ(c.entidade->Legenda(), caso.ligada ? kNomeA : QString());
    // The condition groups as (ligada and first) ? 1 : 0. With one path its database must have one
    // attachment; with two or three paths every database must have none.
    for (const auto& base : bases)
        EXPECT_EQ(OutrasLigacoes(*base).size(), caso.ligada && base == bases.front() ? 1 : 0);

    // What creation sets whatever the list.
    EXPECT_FALSE(c.anoIRS->isEnabled());
    // The selector is disabled at this point, but it must already hold and show the table's
    // identifier.
    EXPECT_EQ(c.anoIRS->Texto(), "2026011");
    EXPECT_EQ(c.anoIRS->TextoMostrado(), "2026011");
    EXPECT_EQ(c.despacho->text(), "Despacho n.º 1179/2026, de 3 de fevereiro (Açores)");
    EXPECT_TRUE(c.despacho->isReadOnly());
    EXPECT_FALSE(c.sobrepor->isEnabled());
    EXPECT_FALSE(c.sobrepor->isChecked());
    EXPECT_TRUE(c.log->Linhas().isEmpty());
    // The global target of the log has to be this window's pane, or EscreverLog would write
    // elsewhere.
    EXPECT_EQ(LinhasLog, c.log);

    janela->show();
    // The buttons are checked after the event loop has run, not straight after show().
    Ocioso();
    EXPECT_TRUE(c.aplicar->isEnabled());
    EXPECT_TRUE(c.fechar->isEnabled());
    EXPECT_TRUE(Caixas().empty());
}

// No path leaves the selector free and nothing connected, one path connects at once, and from two
// paths on the window starts with all databases marked, the selector disabled and no connection.
// Three paths show that two is a threshold and not a special case.
INSTANTIATE_TEST_SUITE_P(Lista, Criacao,
                         ::testing::Values(CasoCriacao{"nenhum_caminho", 0, false, true, false},
                                           CasoCriacao{"um_caminho", 1, false, true, true},
                                           CasoCriacao{"dois_caminhos", 2, true, false, false},
                                           CasoCriacao{"tres_caminhos", 3, true, false, false}),
                         NomeDoCaso);

// A settings file that cannot be parsed must not stop the window from opening. The error is
// reported twice, in the log and in a box, and the values that come from the settings stay empty.
TEST_F(Janela, UmFicheiroDeDefinicoesRecusadoAoArrancarVaiParaOLogEUmaCaixaEAJanelaAbre)
{
    definicoes_.EscreverUtilizador("isto não é um ficheiro do editor de registo\r\n");

    const auto janela = Abrir();
    const Controlos c(*janela);

    // ASSERT and not EXPECT, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(Caixas().size(), 1u);
    const CaixaVista& caixa = Caixas().front();
    EXPECT_EQ(caixa.titulo, "Tarvo");
    EXPECT_EQ(caixa.icone, QMessageBox::Critical);
    ASSERT_FALSE(c.log->Linhas().isEmpty());
    // The box may add text after the message, so only its beginning is compared with the first log
    // line.
    EXPECT_TRUE(caixa.texto.startsWith(c.log->Linhas().first())) << caixa.texto.toStdString();

    EXPECT_TRUE(c.bases->Itens().valores.isEmpty());
    EXPECT_FALSE(c.todas->isChecked());
    EXPECT_TRUE(janela->Conexao().Parametros().utilizador.isEmpty());
    // The year and the order's text do not depend on the settings, so they are filled in even
    // after the failure.
    EXPECT_EQ(c.anoIRS->Texto(), "2026011");
    EXPECT_FALSE(c.despacho->text().isEmpty());
    Ocioso();
    EXPECT_TRUE(c.aplicar->isEnabled());
}

TEST_F(Janela, UmaChaveDoProdutoEmFaltaVaiParaACaixaDeErroEAJanelaAbre)
{
    // The header is valid and a parent key exists, so the file is read without complaint and the
    // failure comes later, from the key of the databases. That path ends in the box titled with
    // "Aviso", unlike a refused file.
    definicoes_.EscreverUtilizador("Windows Registry Editor Version 5.00\r\n\r\n"
                                   "[HKEY_CURRENT_USER\\Software\\NTQ]\r\n");

    const auto janela = Abrir();

    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas().front().titulo, "Tarvo - Aviso");
    EXPECT_EQ(Caixas().front().texto,
              QStringLiteral("Chave do Registry [HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados] "
                             "não foi encontrada"));
}

TEST_F(Janela, UmaPrimeiraLigacaoFalhadaVaiParaACaixaDeErroEDeixaOCaminhoVisivel)
{
    // The process id in the name keeps the path from matching a file left by something else.
    const QString ausente = QDir::tempPath() + QStringLiteral("/nao-existe-%1.fdb").arg(QCoreApplication::applicationPid());
    // With a single path the window connects while it is being created, so the failure happens
    // without any action by the operator.
    definicoes_.ListarBases({ausente});

    const auto janela = Abrir();
    const Controlos c(*janela);

    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas().front().titulo, "Tarvo - Aviso");
    // The path stays in the selector after the failure, so the operator can see which database
    // could not be opened.
    EXPECT_EQ(c.bases->Texto(), ausente);
    EXPECT_TRUE(c.entidade->Legenda().isEmpty());
    EXPECT_FALSE(janela->Conexao().Aberta());
}

// ---- the operator's choices

TEST_F(Janela, DesmarcarTodasComOSeletorVazioMostraACaixaPadraoEDeixaOPainelVazio)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    const Controlos c(*janela);

    // An empty list opens with the box unmarked, so this first click marks it. Marking needs no
    // connection and must not bring up a box.
    QTest::mouseClick(c.todas, Qt::LeftButton);
    ASSERT_TRUE(c.todas->isChecked());
    EXPECT_FALSE(c.bases->isEnabled());
    EXPECT_TRUE(Caixas().empty());

    // The second click unmarks it, and the window then tries to connect to whatever the selector
    // shows. As it shows nothing, one critical box appears, but the controls still end in the
    // unmarked state.
    QTest::mouseClick(c.todas, Qt::LeftButton);
    EXPECT_FALSE(c.todas->isChecked());
    EXPECT_TRUE(c.bases->isEnabled());
    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas().front().titulo, "Tarvo");
    EXPECT_EQ(Caixas().front().icone, QMessageBox::Critical);
    EXPECT_FALSE(Caixas().front().texto.isEmpty());
    EXPECT_TRUE(c.entidade->Legenda().isEmpty());
    EXPECT_FALSE(janela->Conexao().Aberta());
}

// Starts from a window connected to the first of two databases. Two paths open the window with all
// databases marked, so the constructor clicks that box to unmark it, which makes the connection to
// a_.
class EscolhaDeBase : public Janela {
protected:
    EscolhaDeBase()
    {
        definicoes_.ListarBases({a_.Caminho(), b_.Caminho()});
        janela_ = Abrir();
        QTest::mouseClick(Controlos(*janela_).todas, Qt::LeftButton);
    }

    // The window is declared after both databases and is therefore destroyed before them, so its
    // connection is gone by the time they are torn down.
    BasePayroll a_{Empresa(kNomeA)};
    BasePayroll b_{Empresa(kNomeB)};
    std::unique_ptr<TfrmMain> janela_;
};

// Checks the state that the fixture's constructor leaves behind, on which the other tests of this
// class build.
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
    // The attachment's id is kept, not just the count: closing and reopening the same database
    // would still give one attachment, but with another id.
    const QStringList antes = OutrasLigacoes(a_);
    ASSERT_EQ(antes.size(), 1);

    c.bases->setFocus();
    // Qt emits activated even if the chosen item is the current one. The spy confirms that a
    // choice really took place, without which the checks below would pass for a key press that did
    // nothing.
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
    // On a closed selector the Down key moves to the next item and counts as a choice by the
    // operator, so no list has to be opened.
    QTest::keyClick(c.bases, Qt::Key_Down);

    EXPECT_EQ(c.bases->Texto(), b_.Caminho());
    EXPECT_EQ(janela_->Conexao().Path(), b_.Caminho());
    EXPECT_TRUE(janela_->Conexao().Aberta());
    // The previous database must have no attachment left, which shows that the window holds one
    // connection and moves it.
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
    // The path must be wider than the control, or the test would not show that the tooltip is
    // needed.
    ASSERT_GT(c.bases->fontMetrics().horizontalAdvance(a_.Caminho()), 121);
    // Fetched once and read again after the choice, so the description has to follow the selector
    // and not be a copy taken at creation.
    QAccessibleInterface* fechado = QAccessible::queryAccessibleInterface(c.bases);
    EXPECT_EQ(c.bases->toolTip(), a_.Caminho());
    EXPECT_EQ(fechado->text(QAccessible::Description), a_.Caminho());

    c.bases->setFocus();
    QTest::keyClick(c.bases, Qt::Key_Down);
    EXPECT_EQ(c.bases->toolTip(), b_.Caminho());
    EXPECT_EQ(fechado->text(QAccessible::Description), b_.Caminho());

    c.bases->showPopup();
    QAbstractItemView* lista = c.bases->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
    QAccessibleInterface* itens = QAccessible::queryAccessibleInterface(lista);
    ASSERT_NE(itens, nullptr);
    QStringList descricoes;
    // Goes through the accessible children of the list view, as a screen reader would, and expects
    // exactly one per path in the same order.
    for (int i = 0; i < itens->childCount(); ++i)
        descricoes << itens->child(i)->text(QAccessible::Description);
    EXPECT_EQ(descricoes, (QStringList{a_.Caminho(), b_.Caminho()}));
    // The items' tooltips are read from the model, where the view takes them from when the mouse
    // rests on a row.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(lista->model()->index(i, 0).data(Qt::ToolTipRole).toString(), (QStringList{a_.Caminho(), b_.Caminho()}[i]));
    c.bases->hidePopup();
}

TEST_F(EscolhaDeBase, MarcarTodasEsvaziaOPainelEFechaALigacao)
{
    const Controlos c(*janela_);
    c.bases->setFocus();
    // Moves to the second database first, so that what is emptied and closed below is a connection
    // made by the operator's choice.
    QTest::keyClick(c.bases, Qt::Key_Down);
    ASSERT_EQ(c.entidade->Legenda(), kNomeB);

    QTest::mouseClick(c.todas, Qt::LeftButton);

    EXPECT_TRUE(c.todas->isChecked());
    EXPECT_TRUE(c.entidade->Legenda().isEmpty());
    EXPECT_FALSE(janela_->Conexao().Aberta());
    EXPECT_TRUE(OutrasLigacoes(b_).isEmpty());
    EXPECT_FALSE(c.bases->isEnabled());
    // The selector is disabled but keeps the last path on view.
    EXPECT_EQ(c.bases->TextoMostrado(), b_.Caminho());

    // While checked, a change of the selector connects nothing.
    c.bases->DefinirTexto(a_.Caminho());
    EXPECT_FALSE(janela_->Conexao().Aberta());
    EXPECT_TRUE(OutrasLigacoes(a_).isEmpty());
    EXPECT_TRUE(Caixas().empty());
}

// The panel is emptied before the connection moves, so a failure never
// leaves the previous database's company beside the new path.
TEST_F(Janela, UmaEscolhaQueFalhaMostraACaixaPadraoEDeixaOPainelVazio)
{
    // Two ways to fail: the file does not exist, so the connection itself fails, or the database
    // opens but its company name cannot be read. Both must leave the window in the same state.
    for (const bool ficheiroEmFalta : {true, false}) {
        const char* nome = ficheiroEmFalta ? "missing database" : "company name unreadable";
        BasePayroll a(Empresa(kNomeA));
        BasePayroll b(Empresa(kNomeB));
        // Without this table the connection works and the reading of the name fails. It is dropped
        // in both rounds but matters in the second, where b itself is chosen; the first uses a
        // path beside it that does not exist.
        b.Executar(QStringLiteral("DROP TABLE U_EMPRESA"));
        const QString outra = ficheiroEmFalta ? b.Caminho() + QStringLiteral(".nao-existe") : b.Caminho();
        definicoes_.ListarBases({a.Caminho(), outra});
        const auto janela = Abrir();
        const Controlos c(*janela);
        QTest::mouseClick(c.todas, Qt::LeftButton);
        ASSERT_EQ(c.entidade->Legenda(), kNomeA) << nome;
        // The responder belongs to the fixture and lives across both rounds. Starting afresh keeps
        // the first round's box out of the second round's count.
        Responder({});

        c.bases->setFocus();
        QTest::keyClick(c.bases, Qt::Key_Down);

        ASSERT_EQ(Caixas().size(), 1u) << nome;
        EXPECT_EQ(Caixas().front().titulo, "Tarvo") << nome;
        EXPECT_EQ(Caixas().front().icone, QMessageBox::Critical) << nome;
        EXPECT_EQ(c.bases->Texto(), outra) << nome;
        EXPECT_TRUE(c.entidade->Legenda().isEmpty()) << nome;
        // The connection has already taken the new path although the choice failed, in step with
        // the selector, and the old database has been released.
        EXPECT_EQ(janela->Conexao().Path(), outra) << nome;
        EXPECT_TRUE(OutrasLigacoes(a).isEmpty()) << nome;
    }
}

// ---- the log pane

TEST_F(Janela, UmaMensagemDeQuatroLinhasAvancaQuatroLinhasEAsLongasNaoQuebram)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    const Controlos c(*janela);
    // Thirty lines overfill the pane, which gives the scroll bar somewhere to go.
    for (int i = 0; i < 30; ++i)
        EscreverLog(QStringLiteral("linha %1").arg(i), tmLog);
    QScrollBar* vertical = c.log->verticalScrollBar();
    // The scroll bar counts pixels, one step a line.
    const int linha = vertical->singleStep();
    ASSERT_GT(linha, 0);
    // The steps below advance five lines in all. Room for more than eight keeps the bar from
    // stopping at its maximum and hiding a wrong step.
    ASSERT_GT(vertical->maximum(), 8 * linha);
    // Starting from the top shows that a message moves the view by its own number of lines and
    // does not jump to the end.
    vertical->setValue(0);

    // Four lines in one call: the bar goes from 0 to 4 steps and the pane from 30 to 34 lines.
    EscreverLog(QStringLiteral("um\r\ndois\r\ntrês\r\nquatro"), tmLog);
    EXPECT_EQ(vertical->value(), 4 * linha);
    EXPECT_EQ(c.log->Linhas().size(), 34);

    // One line of 390 characters, far wider than the pane. It has to count as a single line, so
    // the bar goes from 4 to 5 steps and the total from 34 to 35.
    EscreverLog(QStringLiteral("Início da atualização da Base de dados ").repeated(10), tmLog);
    EXPECT_EQ(vertical->value(), 5 * linha);
    EXPECT_EQ(c.log->Linhas().size(), 35);
    EXPECT_GT(c.log->horizontalScrollBar()->maximum(), 0);
    // lineCount() counts lines as laid out, so a wrapped message would make it exceed the 35 lines
    // of text.
    EXPECT_EQ(c.log->document()->lineCount(), 35);
}

// ---- layout

struct Disposicao {
    const char* controlo;
    QRect desenho;   // height 0: the control's natural height
    QRect alargada;  // 100 wider and 40 higher
};

TEST_F(Janela, OsControlosFicamOndeODesenhoOsPoeESeguemAsAncoras)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    EXPECT_EQ(janela->size(), QSize(652, 264));
    EXPECT_EQ(janela->windowTitle(), "Atualização das Tabelas de IRS");

    // The second rectangle shows the anchors: the buttons move right and down, the log grows both
    // ways, the panel and the separator widen, and the remaining controls stay where they are.
    const Disposicao tabela[] = {
        {"bvlButtons", {8, 223, 636, 2}, {8, 263, 736, 2}},
        {"btnAplicar", {488, 231, 75, 25}, {588, 271, 75, 25}},
        {"btnFechar", {569, 231, 75, 25}, {669, 271, 75, 25}},
        {"dxiedtAnoIRS", {89, 8, 64, 0}, {89, 8, 64, 0}},
        {"dxiedtBaseDados", {153, 35, 121, 0}, {153, 35, 121, 0}},
        {"lblAnoIRS", {62, 12, 21, 13}, {62, 12, 21, 13}},
        // Its text is 76 pixels in Tahoma of 11: one more than the design
        // gives it, so it grows to the left and keeps its right edge.
        {"lblBaseDados", {7, 39, 76, 13}, {7, 39, 76, 13}},
        {"dbpnlEntidade", {280, 35, 364, 21}, {280, 35, 464, 21}},
        {"mLog", {8, 89, 636, 128}, {8, 89, 736, 168}},
        {"dxceBDAll", {89, 35, 58, 0}, {89, 35, 58, 0}},
        {"dxceOverride", {89, 62, 272, 0}, {89, 62, 272, 0}},
        {"edtDespacho", {159, 8, 485, 0}, {159, 8, 485, 0}},
    };
    // Replaces a height of 0 by the control's size hint, as that height depends on the font in
    // use. The rectangle is taken by value, so the table keeps its 0 for the next pass.
    const auto comAltura = [](QRect r, const QWidget* w) {
        if (r.height() == 0)
            r.setHeight(w->sizeHint().height());
        return r;
    };
    for (const Disposicao& linha : tabela) {
        const auto* w = Achar<QWidget>(*janela, linha.controlo);
        EXPECT_EQ(w->geometry(), comAltura(linha.desenho, w)) << linha.controlo;
    }

    // From 652 x 264 to 752 x 304, the 100 and 40 pixels for which the second rectangles were
    // written.
    janela->resize(752, 304);
    for (const Disposicao& linha : tabela) {
        const auto* w = Achar<QWidget>(*janela, linha.controlo);
        EXPECT_EQ(w->geometry(), comAltura(linha.alargada, w)) << linha.controlo << " widened";
    }

    // Going back to the first size shows that repeated resizing does not make the controls drift.
    janela->resize(652, 264);
    for (const Disposicao& linha : tabela) {
        const auto* w = Achar<QWidget>(*janela, linha.controlo);
        EXPECT_EQ(w->geometry(), comAltura(linha.desenho, w)) << linha.controlo << " back";
    }
}

TEST_F(Janela, EtiquetasCaixasDeVerificacaoEBotoesTemAsSuasLegendas)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir(false);
    const struct {
        const char* controlo;
        QString legenda;
    } tabela[] = {
        {"lblAnoIRS", QStringLiteral("IRS:")},
        {"lblBaseDados", QStringLiteral("Base de Dados:")},
        {"dxceBDAll", QStringLiteral("Todas")},
        {"dxceOverride", QStringLiteral("Sobrepor caso tabela já exista no ano selecionado")},
        {"btnAplicar", QStringLiteral("&Aplicar")},
        {"btnFechar", QStringLiteral("&Fechar")},
    };
    for (const auto& linha : tabela) {
        const auto* w = Achar<QWidget>(*janela, linha.controlo);
        // Labels and buttons share no base class with a text() method, so both casts are tried.
        // Check boxes and push buttons both come under QAbstractButton.
        const auto* rotulo = qobject_cast<const QLabel*>(w);
        const auto* botao = qobject_cast<const QAbstractButton*>(w);
        ASSERT_TRUE(rotulo != nullptr || botao != nullptr) << linha.controlo;
        // The raw text is compared, so the ampersand that marks the shortcut letter is part of the
        // expected caption.
        EXPECT_EQ(rotulo ? rotulo->text() : botao->text(), linha.legenda) << linha.controlo;
    }
}

TEST_F(Janela, TodosOsControlosUsamATahomaDaJanelaDeOnzePixeis)
{
    // QFontInfo tells which font Qt really resolved. If Tahoma is replaced by another and the Wine
    // file is absent too, the test is skipped, as it would otherwise judge the machine and not the
    // window.
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")) &&
        QFontInfo(QFont(QStringLiteral("Tahoma"))).family() != QStringLiteral("Tahoma"))
        GTEST_SKIP() << "no Tahoma on this machine";
    definicoes_.ListarBases({});
    const auto janela = Abrir(false);
    const QFontInfo fonte(janela->font());
    EXPECT_EQ(fonte.family(), "Tahoma");
    EXPECT_EQ(fonte.pixelSize(), 11);
    // Only the direct children are compared; widgets that the controls create inside themselves
    // are left out.
    for (const QWidget* controlo : janela->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(controlo->font(), janela->font()) << controlo->objectName().toStdString();
}

TEST_F(Janela, ComATahomaDoWineAsLinhasTemTrezePixeisEOsEditoresVinteEUm)
{
    const QString wine = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (!QFile::exists(wine))
        GTEST_SKIP() << "no Wine Tahoma on this machine";
    // The files need not exist: with two paths the window starts with all databases marked and
    // connects to nothing. Two entries are needed to measure the rows of the list.
    definicoes_.ListarBases({QStringLiteral("/nao/existe/a.fdb"), QStringLiteral("/nao/existe/b.fdb")});
    const auto janela = Abrir();
    const Controlos c(*janela);
    ASSERT_EQ(QFontInfo(janela->font()).family(), "Tahoma");
    // Qt's own metrics of that file at 11 pixels, which the layout must not follow.
    ASSERT_EQ(QFontMetrics(janela->font()).height(), 11);

    // 11 above the baseline and 2 below give the 13 pixels expected of a line in the log and in
    // the list.
    const MetricasLinha metricas = MetricasWindows(janela->font());
    EXPECT_EQ(metricas.ascendente, 11);
    EXPECT_EQ(metricas.descendente, 2);

    for (QWidget* editor : std::initializer_list<QWidget*>{c.anoIRS, c.bases, c.despacho, c.todas, c.sobrepor}) {
        EXPECT_EQ(editor->sizeHint().height(), 21) << editor->objectName().toStdString();
        EXPECT_EQ(editor->height(), 21) << editor->objectName().toStdString();
    }

    for (int i = 0; i < 3; ++i)
        EscreverLog(QStringLiteral("linha %1").arg(i), tmLog);
    // The distance between the tops of neighbouring blocks is measured, not a block's height, so
    // any gap between lines would show. Three lines give two such distances.
    const QTextBlock primeira = c.log->document()->begin();
    const QAbstractTextDocumentLayout* disposicao = c.log->document()->documentLayout();
    EXPECT_EQ(disposicao->blockBoundingRect(primeira.next()).top() - disposicao->blockBoundingRect(primeira).top(), 13);
    EXPECT_EQ(disposicao->blockBoundingRect(primeira.next().next()).top() - disposicao->blockBoundingRect(primeira.next()).top(), 13);
    EXPECT_EQ(c.log->verticalScrollBar()->singleStep(), 13);
    // The baseline 11 pixels down the line, as Windows puts it.
    const QTextLine linha = primeira.layout()->lineAt(0);
    // The ascent may be fractional, hence the rounding before comparing with whole pixels.
    EXPECT_EQ(qRound(linha.y() + linha.ascent()), 11);

    c.bases->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.bases->view()->window()));
    EXPECT_EQ(c.bases->view()->visualRect(c.bases->model()->index(0, 0)).height(), 13);
    // The second row begins at 13, right where the first ends, so the list has no spacing between
    // rows.
    EXPECT_EQ(c.bases->view()->visualRect(c.bases->model()->index(1, 0)).top(), 13);
    c.bases->hidePopup();
}

// The lowest row of `zona` holding a pixel of dark text: the baseline of
// text without descenders.
int LinhaDeBase(const QImage& imagem, const QRect& zona)
{
    // Rows are scanned downwards and every dark pixel overwrites the result, so the last dark row
    // wins. If rows 41 to 49 hold text, the result is 49; a zone without dark pixels gives -1.
    int base = -1;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            if (qGray(imagem.pixel(x, y)) < 96)
                base = y;
    return base;
}

TEST_F(Janela, ALegendaDeTodasAssentaNaMesmaLinhaDeBaseQueAEtiqueta)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    const Controlos c(*janela);
    // Takes the focus away from the check box, whose dotted rectangle would otherwise add dark
    // pixels below the text.
    c.log->setFocus();
    const QImage imagem = janela->grab().toImage();

    QStyleOptionButton opcao;
    opcao.initFrom(c.todas);
    // The style gives the rectangle of the caption in the check box's own coordinates, so it is
    // moved by the control's position before use on the image of the window.
    const QRect legenda = c.todas->style()->subElementRect(QStyle::SE_CheckBoxContents, &opcao, c.todas);
    const int baseEtiqueta = LinhaDeBase(imagem, Achar<QLabel>(*janela, "lblBaseDados")->geometry());
    // Guards the comparison: if neither zone had dark pixels, both results would be -1 and would
    // agree without meaning anything.
    ASSERT_GT(baseEtiqueta, 0);
    EXPECT_EQ(LinhaDeBase(imagem, legenda.translated(c.todas->pos())), baseEtiqueta);
}

// ---- accessibility

TEST_F(Janela, OsClientesDeAcessibilidadeLeemCadaControloPeloPapelENome)
{
    // A real database is needed so that the panel has a company name to expose.
    BasePayroll base(Empresa(kNomeA));
    definicoes_.ListarBases({base.Caminho()});
    const auto janela = Abrir();
    const Controlos c(*janela);

    // The role and name expected of each control. The buttons' names come without the ampersand
    // that their captions carry.
    const struct {
        const char* controlo;
        QAccessible::Role papel;
        QString nome;
    } tabela[] = {
        {"dbpnlEntidade", QAccessible::StaticText, kNomeA},
        {"dxiedtAnoIRS", QAccessible::ComboBox, QStringLiteral("IRS:")},
        {"dxiedtBaseDados", QAccessible::ComboBox, QStringLiteral("Base de Dados:")},
        {"edtDespacho", QAccessible::EditableText, QStringLiteral("Despacho")},
        {"mLog", QAccessible::EditableText, QString::fromUtf8("Registo da execução")},
        {"dxceBDAll", QAccessible::CheckBox, QStringLiteral("Todas")},
        {"dxceOverride", QAccessible::CheckBox, QString::fromUtf8("Sobrepor caso tabela já exista no ano selecionado")},
        {"btnAplicar", QAccessible::Button, QStringLiteral("Aplicar")},
        {"btnFechar", QAccessible::Button, QStringLiteral("Fechar")},
        {"lblBaseDados", QAccessible::StaticText, QStringLiteral("Base de Dados:")},
    };
    for (const auto& linha : tabela) {
        QWidget* controlo = Achar<QWidget>(*janela, linha.controlo);
        QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(controlo);
        ASSERT_NE(acessivel, nullptr) << linha.controlo;
        EXPECT_EQ(acessivel->role(), linha.papel) << linha.controlo;
        // Outside Windows Qt gives a drop-down list its text as the name and
        // names it through the label relation; Windows clients read the
        // accessible name.
        const QString nome = linha.papel == QAccessible::ComboBox ? controlo->accessibleName()
                                                                   : acessivel->text(QAccessible::Name);
        EXPECT_EQ(nome.toStdString(), linha.nome.toStdString()) << linha.controlo;
    }
    for (const char* rotulo : {"lblAnoIRS", "lblBaseDados"}) {
        const auto* label = Achar<QLabel>(*janela, rotulo);
        // Asks the control that the label points to which widget labels it. There must be one
        // relation, and it must lead back to this very label.
        const auto relacoes = QAccessible::queryAccessibleInterface(label->buddy())->relations(QAccessible::Label);
        ASSERT_EQ(relacoes.size(), 1) << rotulo;
        EXPECT_EQ(relacoes.front().first->object(), label) << rotulo;
    }
}

TEST_F(Janela, ONomeAcessivelDoPainelSegueASuaLegenda)
{
    BasePayroll a(Empresa(kNomeA));
    BasePayroll b(Empresa(kNomeB));
    definicoes_.ListarBases({a.Caminho(), b.Caminho()});
    const auto janela = Abrir();
    const Controlos c(*janela);
    // The same interface is kept through the whole test, so its name has to be read from the panel
    // at the time of each query. It goes from empty to A, to B, and back to empty.
    QAccessibleInterface* painel = QAccessible::queryAccessibleInterface(c.entidade);
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(painel->text(QAccessible::Name), QString());

    QTest::mouseClick(c.todas, Qt::LeftButton);
    EXPECT_EQ(painel->text(QAccessible::Name), kNomeA);

    c.bases->setFocus();
    QTest::keyClick(c.bases, Qt::Key_Down);
    EXPECT_EQ(painel->text(QAccessible::Name), kNomeB);

    QTest::mouseClick(c.todas, Qt::LeftButton);
    EXPECT_EQ(painel->text(QAccessible::Name), QString());
}

// ---- keyboard

struct CasoTab {
    const char* nome;
    // The paths serve to choose the state: none leaves the selector usable, two mark all databases
    // and disable it, so Tab skips it. The files are not opened.
    QStringList bases;
    QStringList ordem; // from the first focus, one Tab each, back to the start
};

class OrdemTab : public Janela, public ::testing::WithParamInterface<CasoTab> {};

TEST_P(OrdemTab, OPrimeiroFocoETodasETabPercorreAsParagensAtivas)
{
    definicoes_.ListarBases(GetParam().bases);
    const auto janela = Abrir();
    QStringList vistos;
    // Notes the focused control before pressing Tab. With five expected stops, five presses are
    // made, and after the last one the focus must be on the first stop again.
    for (int i = 0; i < GetParam().ordem.size(); ++i) {
        QWidget* foco = QApplication::focusWidget();
        // If nothing has the focus, a placeholder goes into the list and the key is sent to the
        // window, so the test reports the wrong order instead of dereferencing null.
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
    // Whether the window is no longer visible after the key press.
    bool fecha;
};

// GoogleTest finds this overload by its name and argument type, and prints the focused control's
// name in place of the bytes of the struct.
void PrintTo(const CasoEnter& caso, std::ostream* saida)
{
    *saida << caso.foco;
}

class TeclaEnter : public Janela, public ::testing::WithParamInterface<CasoEnter> {};

TEST_P(TeclaEnter, EnterPrimeOBotaoPadraoSalvoSeOFocoOTomar)
{
    // With no databases listed a run ends at once with its summary box, so that box serves as a
    // cheap sign that the default button was pressed.
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    QWidget* foco = Achar<QWidget>(*janela, GetParam().foco);
    foco->setFocus();
    ASSERT_TRUE(foco->hasFocus());

    QTest::keyClick(foco, GetParam().tecla);
    // Gives events posted by the key press the chance to run before the result is read. This also
    // matters in the cases where nothing is expected.
    Ocioso();

    std::vector<QString> textos;
    for (const CaixaVista& vista : Caixas())
        textos.push_back(vista.texto);
    // Compares the complete list of texts, so an extra box fails the test as much as a missing
    // one.
    EXPECT_EQ(textos, GetParam().aplica ? std::vector<QString>{kNenhumaParaAtualizar} : std::vector<QString>{});
    EXPECT_EQ(janela->isVisible(), !GetParam().fecha);
}

// Return acts on the default button from the check box, the selector or the read-only field, but a
// focused btnFechar answers it itself and the log swallows it. Escape must neither start a run nor
// close the window.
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
        // GoogleTest requires unique names, and two controls appear with both keys, so the key
        // goes into the name as well.
        return std::string(info.param.foco) + (info.param.tecla == Qt::Key_Escape ? "_Esc" : "_Enter");
    });

// The parameter is the object name of the control that holds the focus when the run starts.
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
    // One answer for the summary box of each of the two runs.
    Responder({Tecla(Qt::Key_Return), Tecla(Qt::Key_Return)});

    // The key goes to whatever has the focus at that moment, so the second press below also proves
    // that the focus came back to a place from which a run can start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(Esperar([&] { return Caixas().size() == 1; }));
    EXPECT_EQ(Caixas()[0].texto, kSucessoTodas);
    // The box took the activation away. Until the window is active again the application has no
    // proper focus widget to check.
    Reativar(*janela);
    EXPECT_EQ(QApplication::focusWidget(), inicial);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(Esperar([&] { return Caixas().size() == 2; }));
    // The first run already wrote the table and overwriting is not marked, so the second finds it
    // there, says so in the log and updates nothing.
    EXPECT_EQ(Caixas()[1].texto, QStringLiteral("Nenhuma Base de Dados foi atualizada com sucesso."));
    EXPECT_TRUE(c.log->Linhas().contains(QString::fromUtf8("Tabela de IRS 2026011 já existe.")));
    Reativar(*janela);
    EXPECT_EQ(QApplication::focusWidget(), inicial);
}

INSTANTIATE_TEST_SUITE_P(Focos, FocoAposExecucao, ::testing::Values("dxceBDAll", "dxiedtBaseDados", "btnAplicar"));

// ---- the update run from the window

TEST_F(Janela, DuranteAExecucaoOsDoisComandosFicamInativosEOFecharERecusado)
{
    BasePayroll base(Empresa(kNomeA));
    definicoes_.ListarBases({base.Caminho()});
    const auto janela = Abrir();
    const Controlos c(*janela);

    // All begin as true, the opposite of what is expected, so the checks would fail if the answer
    // below were never called.
    bool aplicarAtivo = true, fecharAtivo = true, fechou = true, todasAtiva = true, basesAtivo = true;
    // Runs while the summary box is open, with the run not yet over, and that is why it can see
    // the disabled state. Failures are not checked here; the values are stored and compared after
    // the box has closed.
    Responder({[&](QMessageBox& caixa) {
        aplicarAtivo = c.aplicar->isEnabled();
        fecharAtivo = c.fechar->isEnabled();
        todasAtiva = c.todas->isEnabled();
        basesAtivo = c.bases->isEnabled();
        // close() returns false when the window refuses the request.
        fechou = janela->close();
        caixa.done(0);
    }});
    // Alt+A is the shortcut that the ampersand in the caption of btnAplicar defines.
    QTest::keyClick(janela.get(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(Esperar([&] { return !Caixas().empty(); }));

    EXPECT_EQ(Caixas().front().texto, kSucessoTodas);
    // The box must show the plain arrow even though the run behind it is still going.
    EXPECT_EQ(Caixas().front().cursor, Qt::ArrowCursor);
    EXPECT_FALSE(aplicarAtivo);
    EXPECT_FALSE(fecharAtivo);
    EXPECT_FALSE(todasAtiva);
    EXPECT_FALSE(basesAtivo);
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(c.log->Linhas().contains(QStringLiteral("Base de Dados atualizada com sucesso.")));
    // Looks in the database itself, so the message of success is backed by a row that was really
    // written.
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 1);

    Ocioso();
    // A null pointer means that no application-wide cursor is left over from the run.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(c.aplicar->isEnabled());
    EXPECT_TRUE(c.fechar->isEnabled());
    EXPECT_TRUE(c.todas->isEnabled());
    EXPECT_TRUE(c.bases->isEnabled());
    EXPECT_TRUE(janela->isVisible());

    // Closing the box does not give the window back its activation here, and the Alt+F shortcut
    // needs an active window.
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    QTest::keyClick(janela.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(Esperar([&] { return !janela->isVisible(); }));
}

// ---- the editors' style

TEST_F(Janela, FocoEPassagemDesenhamABorda3DSemMudarACorInterior)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    const Controlos c(*janela);
    // Puts the focus on a button, so both editors are first grabbed in their flat state.
    c.aplicar->setFocus();

    // Cuts out the part that must keep its colour: the editor without its border of 2 pixels, or
    // for a selector the text field alone, so that the arrow button is left out.
    const auto interior = [](QWidget* editor) {
        QRect r = editor->rect().adjusted(2, 2, -2, -2);
        if (auto* caixa = qobject_cast<QComboBox*>(editor)) {
            QStyleOptionComboBox opcao;
            opcao.initFrom(caixa);
            r = caixa->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, caixa);
        }
        return editor->grab().toImage().copy(r);
    };

    for (QWidget* editor : {static_cast<QWidget*>(c.bases), static_cast<QWidget*>(c.despacho)}) {
        const QString nome = editor->objectName();
        const QImage plano = editor->grab().toImage();
        const QImage dentroPlano = interior(editor);
        EXPECT_FALSE(EstiloEditores::Quente(editor)) << nome.toStdString();

        editor->setFocus();
        ASSERT_TRUE(editor->hasFocus());
        EXPECT_TRUE(EstiloEditores::Quente(editor)) << nome.toStdString();
        // The whole image must differ while the interior stays the same, which together place the
        // change in the border or the arrow button.
        EXPECT_NE(editor->grab().toImage(), plano) << nome.toStdString();
        EXPECT_EQ(interior(editor), dentroPlano) << nome.toStdString();

        c.aplicar->setFocus();
        EXPECT_FALSE(EstiloEditores::Quente(editor)) << nome.toStdString();
        EXPECT_EQ(editor->grab().toImage(), plano) << nome.toStdString();

        // The events are sent directly, so the test does not depend on where the real mouse
        // pointer is.
        QEvent entrar(QEvent::Enter);
        QApplication::sendEvent(editor, &entrar);
        EXPECT_TRUE(EstiloEditores::Quente(editor)) << nome.toStdString();
        EXPECT_NE(editor->grab().toImage(), plano) << nome.toStdString();
        QEvent sair(QEvent::Leave);
        QApplication::sendEvent(editor, &sair);
        EXPECT_EQ(editor->grab().toImage(), plano) << nome.toStdString();
    }
}

// ---- the focus

// The pixels outside `fora` that differ between the two grabs and are not
// the focus rectangle's colour in the second.
int AlteradosSemSerFoco(const QImage& antes, const QImage& depois, const QRegion& fora, QRgb corFoco)
{
    // A pixel counts if it changed, lies outside the excluded region and did not turn into the
    // focus colour. White turning black under a black focus colour is not counted; white turning
    // grey is. Both images must have the same size.
    int alterados = 0;
    for (int y = 0; y < antes.height(); ++y)
        for (int x = 0; x < antes.width(); ++x)
            if (!fora.contains(QPoint(x, y)) && antes.pixel(x, y) != depois.pixel(x, y) && depois.pixel(x, y) != corFoco)
                ++alterados;
    return alterados;
}

int Diferentes(const QImage& a, const QImage& b)
{
    int diferentes = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            diferentes += a.pixel(x, y) != b.pixel(x, y);
    return diferentes;
}

// The editors' border, which the focus draws 3-D, and a selector's button.
QRegion Borda(QWidget* controlo)
{
    // The outer ring of 2 pixels: for a control of 121 x 21 it is what remains around an interior
    // of 117 x 17.
    QRegion borda = QRegion(controlo->rect()).subtracted(QRegion(controlo->rect().adjusted(2, 2, -2, -2)));
    if (auto* caixa = qobject_cast<QComboBox*>(controlo)) {
        QStyleOptionComboBox opcao;
        opcao.initFrom(caixa);
        borda += caixa->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxArrow, caixa);
    }
    // A check box has no such ring, so here the region is replaced, not extended: only the
    // indicator may change.
    if (auto* marca = qobject_cast<QCheckBox*>(controlo)) {
        QStyleOptionButton opcao;
        opcao.initFrom(marca);
        borda = marca->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcao, marca);
    }
    return borda;
}

TEST_F(Janela, OFocoNaoMudaCoresEMostraSoORetanguloPontilhado)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    const Controlos c(*janela);
    // The dotted rectangle is expected in the window's text colour, so pixels that take this
    // colour are accepted as part of it.
    const QRgb corFoco = janela->palette().color(QPalette::WindowText).rgb();
    // As after a Tab: from then on the focus rectangle is shown.
    janela->setAttribute(Qt::WA_KeyboardFocusChange);

    const struct {
        QWidget* controlo;
        bool retangulo; // shows the dotted rectangle
    } tabela[] = {
        {c.todas, true}, {c.aplicar, true}, {c.fechar, true}, {c.bases, false}, {c.despacho, false}, {c.log, false},
    };
    for (const auto& linha : tabela) {
        const std::string nome = linha.controlo->objectName().toStdString();
        // The focus has to start somewhere else for the first grab. The log serves for the others,
        // and the check box for the log itself.
        QWidget* outro = linha.controlo == c.log ? static_cast<QWidget*>(c.todas) : c.log;
        outro->setFocus(Qt::OtherFocusReason);
        const QImage semFoco = linha.controlo->grab().toImage();
        linha.controlo->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(linha.controlo->hasFocus()) << nome;
        const QImage comFoco = linha.controlo->grab().toImage();

        EXPECT_EQ(AlteradosSemSerFoco(semFoco, comFoco, Borda(linha.controlo), corFoco), 0) << nome;
        // Controls with a rectangle must show some difference, or the check above would also pass
        // if nothing were drawn. The other rows make no demand here.
        if (linha.retangulo) {
            EXPECT_GT(Diferentes(semFoco, comFoco), 0) << nome;
        }
    }
}

TEST_F(Janela, AplicarEDesenhadoComoBotaoPadraoOndeQuerQueEstejaOFoco)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    const Controlos c(*janela);
    janela->setAttribute(Qt::WA_KeyboardFocusChange);
    c.todas->setFocus(Qt::OtherFocusReason);
    const QImage aplicar = c.aplicar->grab().toImage();
    const QImage fechar = c.fechar->grab().toImage();

    // btnAplicar must look exactly the same with the focus on another button, while btnFechar may
    // gain the dotted rectangle and nothing else, hence the empty region.
    c.fechar->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(c.aplicar->grab().toImage(), aplicar);
    const QRgb corFoco = janela->palette().color(QPalette::WindowText).rgb();
    EXPECT_EQ(AlteradosSemSerFoco(fechar, c.fechar->grab().toImage(), QRegion(), corFoco), 0);

    // Enter still answers the button that has the focus.
    QTest::keyClick(c.fechar, Qt::Key_Return);
    EXPECT_TRUE(Esperar([&] { return !janela->isVisible(); }));
}

// ---- other densities

struct Aresta {
    const char* nome;
    QRect r; // in the window, logical pixels
    // One colour per side, since a sunken frame is dark at the top and left and light at the
    // bottom and right.
    QPalette::ColorRole cima, esquerda, baixo, direita;
};

// Whether one line of device pixels in the band that the logical edge
// covers has the colour along the whole side (corners left out).
bool ArestaInteira(const QImage& imagem, qreal escala, const QRect& r, char lado, const QColor& cor)
{
    // The device pixels that one logical row or column touches. At a scale of 1.25 row 35 covers
    // 43.75 to 45, so the band is 43 to 44; at a scale of 1 it is row 35 alone.
    const auto banda = [escala](int inicio) {
        return std::pair<int, int>{qFloor(inicio * escala), qCeil((inicio + 1) * escala) - 1};
    };
    // Leaves out 2 pixels at each end, where sides of different colours meet. At a scale of 1 an
    // edge from 10 to 19 is examined from 12 to 17.
    const int x0 = qCeil(r.left() * escala) + 2, x1 = qFloor((r.right() + 1) * escala) - 3;
    const int y0 = qCeil(r.top() * escala) + 2, y1 = qFloor((r.bottom() + 1) * escala) - 3;
    const bool horizontal = lado == 'c' || lado == 'b';
    // The side is given as 'c' for the top, 'b' for the bottom, 'e' for the left; any other letter
    // means the right.
    const auto [de, ate] = lado == 'c' ? banda(r.top())
                         : lado == 'b' ? banda(r.bottom())
                         : lado == 'e' ? banda(r.left())
                                       : banda(r.right());
    // One complete line in the band is enough, as the edge may fall on either of its pixels. An
    // edge blurred over two of them matches in neither and gives false.
    for (int linha = de; linha <= ate; ++linha) {
        bool inteira = true;
        for (int i = horizontal ? x0 : y0; inteira && i <= (horizontal ? x1 : y1); ++i)
            inteira = imagem.pixel(horizontal ? i : linha, horizontal ? linha : i) == cor.rgb();
        if (inteira)
            return true;
    }
    return false;
}

class Densidade : public Janela, public ::testing::WithParamInterface<qreal> {};

TEST_P(Densidade, CadaArestaFicaUmaLinhaInteiraDePixeisDoDispositivo)
{
    BasePayroll base(Empresa(kNomeA));
    definicoes_.ListarBases({base.Caminho()});
    const auto janela = Abrir();
    const Controlos c(*janela);
    // Keeps the focus off the editors under test, whose border would otherwise be drawn 3-D and
    // not in one dark colour.
    c.log->setFocus();
    const qreal escala = GetParam();

    QStyleOptionButton opcaoMarca;
    opcaoMarca.initFrom(c.todas);
    const QRect indicador = c.todas->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcaoMarca, c.todas);
    // The box itself, 13 x 13 from the top left of the indicator's area, moved into window
    // coordinates like the other rectangles.
    const QRect quadrado = QRect(indicador.topLeft(), QSize(13, 13)).translated(c.todas->pos());
    const Aresta arestas[] = {
        {"dbpnlEntidade", c.entidade->geometry(), QPalette::Dark, QPalette::Dark, QPalette::Light, QPalette::Light},
        {"dxiedtBaseDados", c.bases->geometry(), QPalette::Dark, QPalette::Dark, QPalette::Dark, QPalette::Dark},
        {"dxceBDAll", quadrado, QPalette::Dark, QPalette::Dark, QPalette::Dark, QPalette::Dark},
        {"edtDespacho", c.despacho->geometry(), QPalette::Dark, QPalette::Dark, QPalette::Dark, QPalette::Dark},
    };

    // Sized in device pixels: a window of 652 x 264 gives 815 x 330 at 1.25 and 978 x 396 at 1.5.
    // The ratio set next makes the painter scale the logical coordinates, so one process can test
    // every density.
    QImage imagem((QSizeF(janela->size()) * escala).toSize(), QImage::Format_RGB32);
    imagem.setDevicePixelRatio(escala);
    janela->render(&imagem);
    imagem.setDevicePixelRatio(1);

    for (const Aresta& a : arestas) {
        const QPalette& paleta = janela->palette();
        EXPECT_TRUE(ArestaInteira(imagem, escala, a.r, 'c', paleta.color(a.cima))) << a.nome << " top";
        EXPECT_TRUE(ArestaInteira(imagem, escala, a.r, 'e', paleta.color(a.esquerda))) << a.nome << " left";
        EXPECT_TRUE(ArestaInteira(imagem, escala, a.r, 'b', paleta.color(a.baixo))) << a.nome << " bottom";
        EXPECT_TRUE(ArestaInteira(imagem, escala, a.r, 'd', paleta.color(a.direita))) << a.nome << " right";
    }
}

INSTANTIATE_TEST_SUITE_P(Escalas, Densidade, ::testing::Values(1.0, 1.25, 1.5),
                         [](const auto& info) { return "dpr" + std::to_string(qRound(info.param * 100)); });

} // namespace
