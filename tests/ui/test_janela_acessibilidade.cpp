#include "JanelaTeste.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

// ---- accessibility

TEST_F(Janela, OsClientesDeAcessibilidadeLeemCadaControloPeloPapelENome)
{
    BasePayroll base(Empresa(kNomeA));
    definicoes_.ListarBases({base.Caminho()});
    const auto janela = Abrir();
    const Controlos c(*janela);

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
    QAccessibleInterface* painel = QAccessible::queryAccessibleInterface(c.entidade);
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(painel->text(QAccessible::Name), QString());

    QTest::mouseClick(c.todas, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaLigacao(*janela));
    EXPECT_EQ(painel->text(QAccessible::Name), kNomeA);

    c.bases->setFocus();
    QTest::keyClick(c.bases, Qt::Key_Down);
    ASSERT_TRUE(EsperarFimDaLigacao(*janela));
    EXPECT_EQ(painel->text(QAccessible::Name), kNomeB);

    QTest::mouseClick(c.todas, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaLigacao(*janela));
    EXPECT_EQ(painel->text(QAccessible::Name), QString());
}

// A name longer than the panel is cut where the panel ends, and read whole
// from its tooltip (the mouse over it) and its accessible name.
TEST_F(Janela, UmNomeLongoDaEmpresaInteiroNaDicaENoNomeAcessivel)
{
    // The column holds 100 characters; the panel shows about 60.
    const QString longo = QString::fromUtf8("Cooperativa Agrícola e de Lacticínios dos Produtores de São Miguel "
                                            "e da Terceira, C.R.L.");
    BasePayroll base(Empresa(longo));
    definicoes_.ListarBases({base.Caminho()});
    const auto janela = Abrir();
    const Controlos c(*janela);
    ASSERT_EQ(c.entidade->Legenda(), longo);
    ASSERT_GT(c.entidade->fontMetrics().horizontalAdvance(longo), c.entidade->width());

    EXPECT_EQ(c.entidade->toolTip(), longo);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(c.entidade)->text(QAccessible::Name), longo);
    const QPoint ponto(c.entidade->width() / 2, c.entidade->height() / 2);
    QHelpEvent dica(QEvent::ToolTip, ponto, c.entidade->mapToGlobal(ponto));
    QApplication::sendEvent(c.entidade, &dica);
    EXPECT_TRUE(Esperar([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), longo);
    QToolTip::hideText();
}

} // namespace
