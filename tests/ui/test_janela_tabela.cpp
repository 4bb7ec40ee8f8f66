#include "CaixaAberta.h"
#include "shell/CaixasQt.h"
#ifndef _WIN32
#include "DefinicoesTeste.h"
#endif
#include "DesenhoJanela.h"
#include "db/NomeCliente.h"
#include "settings/DefinicoesFerramenta.h"
#include "ui/TfrmMain.h"
#include "shell/TituloAplicacao.h"

#include <QFontInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The window as the operator first sees it, whatever the settings give:
// any box that opens on the way is closed.
class JanelaAberta : public ::testing::Test {
protected:
    JanelaAberta()
    {
#ifndef _WIN32
        definicoes_.ListarBases({});
#endif
        DefinirTituloAplicacao(QStringLiteral("Tarvo"));
        janela_ = std::make_unique<TfrmMain>(
            ContextoJanela{NomeClienteFirebird(), DefinicoesFerramenta::DaInstalacao(), caixasQt_});
        janela_->show();
        if (!QTest::qWaitFor([this] { return !janela_->EmLigacao(); }) || !QTest::qWaitForWindowExposed(janela_.get()))
            throw std::runtime_error("the window was never shown");
    }
    ~JanelaAberta() override
    {
        janela_.reset();
    }

    const QWidget& Controlo(const char* nome) const
    {
        const auto* w = janela_->findChild<QWidget*>(QString::fromLatin1(nome));
        if (w == nullptr)
            throw std::runtime_error(std::string("the window has no ") + nome);
        return *w;
    }

#ifndef _WIN32
    DefinicoesTeste definicoes_; // not the user's own settings
#endif
    CaixasQt caixasQt_;
    RespondedorCaixas caixas_{{}};
    std::unique_ptr<TfrmMain> janela_;
};

// In Tahoma of 11 pixels the company panel and the selectors lie where the
// control table puts them, at the editors' natural 21 pixels: not hidden
// under the Despacho field.
TEST_F(JanelaAberta, OPainelDaEmpresaEOsSeletoresFicamOndeATabelaOsPoe)
{
    const QFontInfo fonte(janela_->font());
    EXPECT_EQ(fonte.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(fonte.pixelSize(), 11);
    for (const Disposicao& linha : TabelaDesenho()) {
        const QString nome = QString::fromLatin1(linha.controlo);
        if (nome != QStringLiteral("dbpnlEntidade") && nome != QStringLiteral("dxiedtBaseDados")
            && nome != QStringLiteral("dxiedtAnoIRS") && nome != QStringLiteral("edtDespacho"))
            continue;
        const QWidget& w = Controlo(linha.controlo);
        EXPECT_EQ(w.geometry(), ComAltura(linha.desenho, &w)) << linha.controlo;
        EXPECT_EQ(w.height(), 21) << linha.controlo;
    }
    EXPECT_GE(Controlo("dbpnlEntidade").y(), Controlo("edtDespacho").geometry().bottom());
}

// The version that the programs' resources and the console's report give
// ("versao"), to the mouse and to accessibility clients, in no control.
TEST_F(JanelaAberta, DizQueVersaoE)
{
    const QString versao = QStringLiteral("atualizar-irs, versão " VERSAO_PROJETO);
    EXPECT_EQ(janela_->toolTip(), versao);
    EXPECT_EQ(janela_->accessibleDescription(), versao);
    EXPECT_EQ(janela_->windowTitle(), QStringLiteral("Atualização das Tabelas de IRS"));
}

} // namespace
