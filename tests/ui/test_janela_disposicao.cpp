#include "JanelaTeste.h"

#include "DesenhoJanela.h"
#include "ui/MetricasLinha.h"
#include "shell/RunLog.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextLayout>
#include <initializer_list>

namespace {

// ---- the log pane

TEST_F(Janela, UmaMensagemDeQuatroLinhasAvancaQuatroLinhasEAsLongasNaoQuebram)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    const Controlos c(*janela);
    for (int i = 0; i < 30; ++i)
        EscreverLog(*c.log, QStringLiteral("linha %1").arg(i));
    QScrollBar* vertical = c.log->verticalScrollBar();
    // The scroll bar counts pixels, one step a line.
    const int linha = vertical->singleStep();
    ASSERT_GT(linha, 0);
    ASSERT_GT(vertical->maximum(), 8 * linha);
    vertical->setValue(0);

    EscreverLog(*c.log, QStringLiteral("um\r\ndois\r\ntrês\r\nquatro"));
    EXPECT_EQ(vertical->value(), 4 * linha);
    EXPECT_EQ(c.log->Linhas().size(), 34);

    EscreverLog(*c.log, QStringLiteral("Início da atualização da Base de dados ").repeated(10));
    EXPECT_EQ(vertical->value(), 5 * linha);
    EXPECT_EQ(c.log->Linhas().size(), 35);
    EXPECT_GT(c.log->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(c.log->document()->lineCount(), 35);
}

// ---- layout

TEST_F(Janela, OsControlosFicamOndeODesenhoOsPoeESeguemAsAncoras)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    EXPECT_EQ(janela->size(), QSize(652, 264));
    EXPECT_EQ(janela->windowTitle(), "Atualização das Tabelas de IRS");

    const std::vector<Disposicao>& tabela = TabelaDesenho();
    for (const Disposicao& linha : tabela) {
        const auto* w = Achar<QWidget>(*janela, linha.controlo);
        EXPECT_EQ(w->geometry(), ComAltura(linha.desenho, w)) << linha.controlo;
    }

    janela->resize(752, 304);
    for (const Disposicao& linha : tabela) {
        const auto* w = Achar<QWidget>(*janela, linha.controlo);
        EXPECT_EQ(w->geometry(), ComAltura(linha.alargada, w)) << linha.controlo << " widened";
    }

    janela->resize(652, 264);
    for (const Disposicao& linha : tabela) {
        const auto* w = Achar<QWidget>(*janela, linha.controlo);
        EXPECT_EQ(w->geometry(), ComAltura(linha.desenho, w)) << linha.controlo << " back";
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
        const auto* rotulo = qobject_cast<const QLabel*>(w);
        const auto* botao = qobject_cast<const QAbstractButton*>(w);
        ASSERT_TRUE(rotulo != nullptr || botao != nullptr) << linha.controlo;
        EXPECT_EQ(rotulo ? rotulo->text() : botao->text(), linha.legenda) << linha.controlo;
    }
}

TEST_F(Janela, TodosOsControlosUsamATahomaDaJanelaDeOnzePixeis)
{
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")) &&
        QFontInfo(QFont(QStringLiteral("Tahoma"))).family() != QStringLiteral("Tahoma"))
        GTEST_SKIP() << "no Tahoma on this machine";
    definicoes_.ListarBases({});
    const auto janela = Abrir(false);
    const QFontInfo fonte(janela->font());
    EXPECT_EQ(fonte.family(), "Tahoma");
    EXPECT_EQ(fonte.pixelSize(), 11);
    for (const QWidget* controlo : janela->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(controlo->font(), janela->font()) << controlo->objectName().toStdString();
}

TEST_F(Janela, ComATahomaDoWineAsLinhasTemTrezePixeisEOsEditoresVinteEUm)
{
    const QString wine = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (!QFile::exists(wine))
        GTEST_SKIP() << "no Wine Tahoma on this machine";
    definicoes_.ListarBases({QStringLiteral("/nao/existe/a.fdb"), QStringLiteral("/nao/existe/b.fdb")});
    const auto janela = Abrir();
    const Controlos c(*janela);
    ASSERT_EQ(QFontInfo(janela->font()).family(), "Tahoma");
    // Qt's own metrics of that file at 11 pixels, which the layout must not follow.
    ASSERT_EQ(QFontMetrics(janela->font()).height(), 11);

    const MetricasLinha metricas = MetricasWindows(janela->font());
    EXPECT_EQ(metricas.ascendente, 11);
    EXPECT_EQ(metricas.descendente, 2);

    for (QWidget* editor : std::initializer_list<QWidget*>{c.anoIRS, c.bases, c.despacho, c.todas, c.sobrepor}) {
        EXPECT_EQ(editor->sizeHint().height(), 21) << editor->objectName().toStdString();
        EXPECT_EQ(editor->height(), 21) << editor->objectName().toStdString();
    }

    for (int i = 0; i < 3; ++i)
        EscreverLog(*c.log, QStringLiteral("linha %1").arg(i));
    const QTextBlock primeira = c.log->document()->begin();
    const QAbstractTextDocumentLayout* disposicao = c.log->document()->documentLayout();
    EXPECT_EQ(disposicao->blockBoundingRect(primeira.next()).top() - disposicao->blockBoundingRect(primeira).top(), 13);
    EXPECT_EQ(disposicao->blockBoundingRect(primeira.next().next()).top() - disposicao->blockBoundingRect(primeira.next()).top(), 13);
    EXPECT_EQ(c.log->verticalScrollBar()->singleStep(), 13);
    // The baseline 11 pixels down the line, as Windows puts it.
    const QTextLine linha = primeira.layout()->lineAt(0);
    EXPECT_EQ(qRound(linha.y() + linha.ascent()), 11);

    c.bases->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.bases->view()->window()));
    EXPECT_EQ(c.bases->view()->visualRect(c.bases->model()->index(0, 0)).height(), 13);
    EXPECT_EQ(c.bases->view()->visualRect(c.bases->model()->index(1, 0)).top(), 13);
    c.bases->hidePopup();
}

// The lowest row of `zona` holding a pixel of dark text: the baseline of
// text without descenders.
int LinhaDeBase(const QImage& imagem, const QRect& zona)
{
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
    c.log->setFocus();
    const QImage imagem = janela->grab().toImage();

    QStyleOptionButton opcao;
    opcao.initFrom(c.todas);
    const QRect legenda = c.todas->style()->subElementRect(QStyle::SE_CheckBoxContents, &opcao, c.todas);
    const int baseEtiqueta = LinhaDeBase(imagem, Achar<QLabel>(*janela, "lblBaseDados")->geometry());
    ASSERT_GT(baseEtiqueta, 0);
    EXPECT_EQ(LinhaDeBase(imagem, legenda.translated(c.todas->pos())), baseEtiqueta);
}

} // namespace
