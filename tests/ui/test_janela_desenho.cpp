#include "JanelaTeste.h"

#include "ui/EstiloEditores.h"

#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QtMath>
#include <string>
#include <utility>

namespace {

// ---- the editors' style

TEST_F(Janela, FocoEPassagemDesenhamABorda3DSemMudarACorInterior)
{
    definicoes_.ListarBases({});
    const auto janela = Abrir();
    const Controlos c(*janela);
    c.aplicar->setFocus();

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
        EXPECT_NE(editor->grab().toImage(), plano) << nome.toStdString();
        EXPECT_EQ(interior(editor), dentroPlano) << nome.toStdString();

        c.aplicar->setFocus();
        EXPECT_FALSE(EstiloEditores::Quente(editor)) << nome.toStdString();
        EXPECT_EQ(editor->grab().toImage(), plano) << nome.toStdString();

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
    QRegion borda = QRegion(controlo->rect()).subtracted(QRegion(controlo->rect().adjusted(2, 2, -2, -2)));
    if (auto* caixa = qobject_cast<QComboBox*>(controlo)) {
        QStyleOptionComboBox opcao;
        opcao.initFrom(caixa);
        borda += caixa->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxArrow, caixa);
    }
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
        QWidget* outro = linha.controlo == c.log ? static_cast<QWidget*>(c.todas) : c.log;
        outro->setFocus(Qt::OtherFocusReason);
        const QImage semFoco = linha.controlo->grab().toImage();
        linha.controlo->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(linha.controlo->hasFocus()) << nome;
        const QImage comFoco = linha.controlo->grab().toImage();

        EXPECT_EQ(AlteradosSemSerFoco(semFoco, comFoco, Borda(linha.controlo), corFoco), 0) << nome;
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
    QPalette::ColorRole cima, esquerda, baixo, direita;
};

// Whether one line of device pixels in the band that the logical edge
// covers has the colour along the whole side (corners left out).
bool ArestaInteira(const QImage& imagem, qreal escala, const QRect& r, char lado, const QColor& cor)
{
    const auto banda = [escala](int inicio) {
        return std::pair<int, int>{qFloor(inicio * escala), qCeil((inicio + 1) * escala) - 1};
    };
    const int x0 = qCeil(r.left() * escala) + 2, x1 = qFloor((r.right() + 1) * escala) - 3;
    const int y0 = qCeil(r.top() * escala) + 2, y1 = qFloor((r.bottom() + 1) * escala) - 3;
    const bool horizontal = lado == 'c' || lado == 'b';
    const auto [de, ate] = lado == 'c' ? banda(r.top())
                         : lado == 'b' ? banda(r.bottom())
                         : lado == 'e' ? banda(r.left())
                                       : banda(r.right());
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
    c.log->setFocus();
    const qreal escala = GetParam();

    QStyleOptionButton opcaoMarca;
    opcaoMarca.initFrom(c.todas);
    const QRect indicador = c.todas->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcaoMarca, c.todas);
    const QRect quadrado = QRect(indicador.topLeft(), QSize(13, 13)).translated(c.todas->pos());
    const Aresta arestas[] = {
        {"dbpnlEntidade", c.entidade->geometry(), QPalette::Dark, QPalette::Dark, QPalette::Light, QPalette::Light},
        {"dxiedtBaseDados", c.bases->geometry(), QPalette::Dark, QPalette::Dark, QPalette::Dark, QPalette::Dark},
        {"dxceBDAll", quadrado, QPalette::Dark, QPalette::Dark, QPalette::Dark, QPalette::Dark},
        {"edtDespacho", c.despacho->geometry(), QPalette::Dark, QPalette::Dark, QPalette::Dark, QPalette::Dark},
    };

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
