#include "CasosNomeados.h"
#include "ui/EstiloEditores.h"
#include "ui/SeletorLista.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace {

void DefinirItens(SeletorLista& seletor, const QStringList& valores, const QStringList& descricoes)
{
    SeletorLista::Edicao edicao(seletor);
    edicao.Itens().valores = valores;
    edicao.Itens().descricoes = descricoes;
}

struct CasoMostrado {
    const char* nome;
    QStringList valores;
    QStringList descricoes;
    QString texto;
    QString mostrado;
};

class TextoMostrado : public ::testing::TestWithParam<CasoMostrado> {};

TEST_P(TextoMostrado, MostraADescricaoDoItemComEsseValorOuOProprioTexto)
{
    SeletorLista seletor;
    DefinirItens(seletor, GetParam().valores, GetParam().descricoes);
    seletor.DefinirTexto(GetParam().texto);
    EXPECT_EQ(seletor.Texto(), GetParam().texto);
    EXPECT_EQ(seletor.TextoMostrado(), GetParam().mostrado);
    EXPECT_EQ(seletor.currentIndex(), GetParam().valores.indexOf(GetParam().texto));
}

INSTANTIATE_TEST_SUITE_P(
    Seletor, TextoMostrado,
    ::testing::Values(
        CasoMostrado{"correspondente", {"a", "b"}, {"Alfa", "Beta"}, "b", "Beta"},
        CasoMostrado{"nenhum_item_o_tem", {"a", "b"}, {"Alfa", "Beta"}, "c", "c"},
        CasoMostrado{"descricao_nao_e_valor", {"a", "b"}, {"Alfa", "Beta"}, "Alfa", "Alfa"},
        CasoMostrado{"primeiro_de_dois_valores_iguais", {"x", "x"}, {"Um", "Dois"}, "x", "Um"},
        CasoMostrado{"valor_sem_descricao", {"2026011"}, {}, "2026011", ""},
        CasoMostrado{"vazio", {}, {}, "", ""}),
    NomeDoCaso);

TEST(SeletorLista, UmaMudancaPorCodigoAvisaUmaVezComONovoTextoJaPostoESoSeDiferir)
{
    SeletorLista seletor;
    DefinirItens(seletor, {"/a.fdb", "/b.fdb"}, {"/a.fdb", "/b.fdb"});
    QStringList vistos;
    QObject::connect(&seletor, &SeletorLista::Alterado, [&] { vistos << seletor.Texto(); });

    seletor.DefinirTexto(QStringLiteral("/a.fdb"));
    seletor.DefinirTexto(QStringLiteral("/a.fdb"));
    seletor.DefinirTexto(QStringLiteral("/b.fdb"));
    seletor.DefinirTexto(QStringLiteral("/nenhum.fdb"));
    seletor.DefinirTexto(QStringLiteral("/nenhum.fdb"));

    EXPECT_EQ(vistos, (QStringList{"/a.fdb", "/b.fdb", "/nenhum.fdb"}));
}

TEST(SeletorLista, OOperadorPercorreOsItensComOTeclado)
{
    SeletorLista seletor;
    DefinirItens(seletor, {"/a.fdb", "/b.fdb"}, {"/a.fdb", "/b.fdb"});
    seletor.DefinirTexto(QStringLiteral("/a.fdb"));
    seletor.show();
    QSignalSpy alterado(&seletor, &SeletorLista::Alterado);

    QTest::keyClick(&seletor, Qt::Key_Down);
    EXPECT_EQ(seletor.Texto(), "/b.fdb");
    EXPECT_EQ(alterado.count(), 1);

    // At the last item there is nowhere to go: nothing fires.
    QTest::keyClick(&seletor, Qt::Key_Down);
    EXPECT_EQ(seletor.Texto(), "/b.fdb");
    EXPECT_EQ(alterado.count(), 1);
}

TEST(SeletorLista, EscolherNaListaOItemAtualNaoAvisa)
{
    SeletorLista seletor;
    DefinirItens(seletor, {"/a.fdb", "/b.fdb"}, {"/a.fdb", "/b.fdb"});
    seletor.DefinirTexto(QStringLiteral("/b.fdb"));
    QSignalSpy alterado(&seletor, &SeletorLista::Alterado);

    emit seletor.activated(1);
    EXPECT_EQ(alterado.count(), 0);
    emit seletor.activated(0);
    EXPECT_EQ(alterado.count(), 1);
    EXPECT_EQ(seletor.Texto(), "/a.fdb");
}

TEST(SeletorLista, MudarOsItensMantemOTextoENaoAvisaMesmoQuandoAEdicaoFalha)
{
    SeletorLista seletor;
    DefinirItens(seletor, {"/a.fdb"}, {"/a.fdb"});
    seletor.DefinirTexto(QStringLiteral("/a.fdb"));
    QSignalSpy alterado(&seletor, &SeletorLista::Alterado);

    const auto substituirEFalhar = [&] {
        SeletorLista::Edicao edicao(seletor);
        edicao.Itens().valores = QStringList{"/b.fdb", "/a.fdb"};
        edicao.Itens().descricoes = QStringList{"/b.fdb", "/a.fdb"};
        throw std::runtime_error("a meio");
    };
    EXPECT_THROW(substituirEFalhar(), std::runtime_error);

    EXPECT_EQ(alterado.count(), 0);
    EXPECT_EQ(seletor.Texto(), "/a.fdb");
    ASSERT_EQ(seletor.count(), 2);
    EXPECT_EQ(seletor.itemText(0), "/b.fdb");
    EXPECT_EQ(seletor.currentIndex(), 1);
}

TEST(SeletorLista, AListaMostraNoMaximoSeteLinhasEDesliza)
{
    EstiloEditores estilo;
    SeletorLista seletor;
    estilo.Aplicar(&seletor);
    QStringList caminhos;
    for (int i = 0; i < 12; ++i)
        caminhos << QStringLiteral("/bases/%1.fdb").arg(i);
    DefinirItens(seletor, caminhos, caminhos);
    seletor.DefinirTexto(caminhos.first());
    seletor.resize(121, seletor.sizeHint().height());
    seletor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&seletor));

    seletor.showPopup();
    QAbstractItemView* lista = seletor.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
    const int altura = lista->visualRect(lista->model()->index(0, 0)).height();
    ASSERT_GT(altura, 0);
    EXPECT_EQ(lista->viewport()->height() / altura, 7);
    EXPECT_GT(lista->verticalScrollBar()->maximum(), 0);
    seletor.hidePopup();
}

} // namespace

namespace {

// A path from the settings is shown with the mark for its control
// characters; the value the run uses stays as written.
TEST(SeletorLista, UmCaminhoComControlosMostraAMarcaEGuardaOValor)
{
    const QString caminho = QStringLiteral("/srv/a\r\nb\x1b.fdb");
    const QString mostrado = QString::fromUtf8("/srv/a\xef\xbf\xbd\xef\xbf\xbd" "b\xef\xbf\xbd.fdb");
    SeletorLista seletor;
    DefinirItens(seletor, {caminho}, {caminho});
    seletor.DefinirTexto(caminho);
    EXPECT_EQ(seletor.Texto(), caminho);
    EXPECT_EQ(seletor.itemText(0), mostrado);
    EXPECT_EQ(seletor.itemData(0, Qt::ToolTipRole).toString(), mostrado);
    EXPECT_EQ(seletor.toolTip(), mostrado);
    EXPECT_EQ(seletor.accessibleDescription(), mostrado);
}

} // namespace
