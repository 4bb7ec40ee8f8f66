#include "JanelaTeste.h"

#include "CasosNomeados.h"
#include "db/Ligacao.h"
#include "shell/RunLog.h"

#include <QDir>
#include <functional>
#include <optional>

namespace {

// Calls `visto` for each event of `tipo` that reaches `alvo`.
class FiltroEventos : public QObject {
public:
    FiltroEventos(QObject& alvo, QEvent::Type tipo, std::function<void()> visto) : tipo_(tipo), visto_(std::move(visto))
    {
        alvo.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*objeto*/, QEvent* evento) override
    {
        if (evento->type() == tipo_)
            visto_();
        return false;
    }

private:
    const QEvent::Type tipo_;
    const std::function<void()> visto_;
};

// ---- creation

struct CasoCriacao {
    const char* nome;
    int bases;
    bool todas;
    bool seletorAtivo;
    bool ligada;
};

class Criacao : public Janela, public ::testing::WithParamInterface<CasoCriacao> {};

TEST_P(Criacao, AJanelaAbreNoEstadoQueAListaDeBasesDa)
{
    const CasoCriacao& caso = GetParam();
    std::vector<std::unique_ptr<BasePayroll>> bases;
    QStringList caminhos;
    for (int i = 0; i < caso.bases; ++i) {
        bases.push_back(std::make_unique<BasePayroll>(Empresa(i == 0 ? kNomeA : kNomeB)));
        caminhos << bases.back()->Caminho();
    }
    definicoes_.ListarBases(caminhos);

    const auto janela = Abrir(false);
    const Controlos c(*janela);

    // Before the window is first shown.
    EXPECT_EQ(c.todas->isChecked(), caso.todas);
    EXPECT_EQ(c.bases->isEnabled(), caso.seletorAtivo);
    EXPECT_EQ(c.bases->Itens().valores, caminhos);
    EXPECT_EQ(c.bases->Texto(), caminhos.value(0));
    EXPECT_EQ(c.bases->TextoMostrado(), caminhos.value(0));
    EXPECT_EQ(janela->Conexao().Aberta(), caso.ligada);
    EXPECT_EQ(c.entidade->Legenda(), caso.ligada ? kNomeA : QString());
    for (const auto& base : bases)
        EXPECT_EQ(OutrasLigacoes(*base).size(), caso.ligada && base == bases.front() ? 1 : 0);

    // What creation sets whatever the list.
    EXPECT_FALSE(c.anoIRS->isEnabled());
    EXPECT_EQ(c.anoIRS->Texto(), "2026011");
    EXPECT_EQ(c.anoIRS->TextoMostrado(), "2026011");
    EXPECT_EQ(c.despacho->text(), "Despacho n.º 1179/2026, de 3 de fevereiro (Açores)");
    EXPECT_TRUE(c.despacho->isReadOnly());
    EXPECT_FALSE(c.sobrepor->isEnabled());
    EXPECT_FALSE(c.sobrepor->isChecked());
    EXPECT_TRUE(c.log->Linhas().isEmpty());

    janela->show();
    Ocioso();
    EXPECT_TRUE(c.aplicar->isEnabled());
    EXPECT_TRUE(c.fechar->isEnabled());
    EXPECT_TRUE(Caixas().empty());
}

INSTANTIATE_TEST_SUITE_P(Lista, Criacao,
                         ::testing::Values(CasoCriacao{"nenhum_caminho", 0, false, true, false},
                                           CasoCriacao{"um_caminho", 1, false, true, true},
                                           CasoCriacao{"dois_caminhos", 2, true, false, false},
                                           CasoCriacao{"tres_caminhos", 3, true, false, false}),
                         NomeDoCaso);

// Shown at once after it is made, as the program does, over a database
// whose attachment is slow: its first paint already has the company.
TEST_F(Janela, MostradaLogoOPrimeiroDesenhoJaEstaLigado)
{
    BasePayroll base(Empresa(kNomeA));
    base.Executar(QStringLiteral("CREATE SEQUENCE G_LENTO"));
    base.Executar(QStringLiteral("CREATE TRIGGER LIGAR_LENTO ON CONNECT AS DECLARE i INTEGER = 0; BEGIN "
                                 "IF (GEN_ID(G_LENTO, 1) = 1) THEN WHILE (i < 7500000) DO i = i + 1; END"));
    definicoes_.ListarBases({base.Caminho()});

    const auto janela =
        std::make_unique<TfrmMain>(ContextoJanela{ClienteDosTestes(), DefinicoesFerramenta::DaInstalacao(), caixasQt_});
    const Controlos c(*janela);
    std::optional<QString> legenda;
    bool ligada = false;
    FiltroEventos primeiroDesenho(*c.entidade, QEvent::Paint, [&] {
        if (!legenda) {
            legenda = c.entidade->Legenda();
            ligada = janela->Conexao().Aberta();
        }
    });
    janela->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return legenda.has_value(); }, 30000));

    EXPECT_EQ(*legenda, kNomeA);
    EXPECT_TRUE(ligada);
    EXPECT_TRUE(Caixas().empty());
}

TEST_F(Janela, UmFicheiroDeDefinicoesRecusadoAoArrancarVaiParaOLogEUmaCaixaEAJanelaAbre)
{
    definicoes_.EscreverUtilizador("isto não é um ficheiro do editor de registo\r\n");

    const auto janela = Abrir();
    const Controlos c(*janela);

    ASSERT_EQ(Caixas().size(), 1u);
    const CaixaVista& caixa = Caixas().front();
    EXPECT_EQ(caixa.titulo, "Tarvo");
    EXPECT_EQ(caixa.icone, QMessageBox::Critical);
    ASSERT_FALSE(c.log->Linhas().isEmpty());
    EXPECT_TRUE(caixa.texto.startsWith(c.log->Linhas().first())) << caixa.texto.toStdString();

    EXPECT_TRUE(c.bases->Itens().valores.isEmpty());
    EXPECT_FALSE(c.todas->isChecked());
    EXPECT_TRUE(janela->Conexao().Parametros().utilizador.isEmpty());
    EXPECT_EQ(c.anoIRS->Texto(), "2026011");
    EXPECT_FALSE(c.despacho->text().isEmpty());
    Ocioso();
    EXPECT_TRUE(c.aplicar->isEnabled());
}

TEST_F(Janela, UmaChaveDoProdutoEmFaltaVaiParaACaixaDeErroEAJanelaAbre)
{
    definicoes_.EscreverUtilizador("Windows Registry Editor Version 5.00\r\n\r\n"
                                   "[HKEY_CURRENT_USER\\Software\\NTQ]\r\n");

    const auto janela = Abrir();

    const QString mensagem = QStringLiteral(
        "Chave do Registry [HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados] não foi encontrada");
    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas().front().titulo, "Tarvo - Aviso");
    EXPECT_EQ(Caixas().front().texto, mensagem);
    // What the settings log while the window is made is in its pane.
    EXPECT_EQ(Controlos(*janela).log->Linhas(), QStringList{mensagem});
}

TEST_F(Janela, UmaPrimeiraLigacaoFalhadaVaiParaACaixaDeErroEDeixaOCaminhoVisivel)
{
    const QString ausente = QDir::tempPath() + QStringLiteral("/nao-existe-%1.fdb").arg(QCoreApplication::applicationPid());
    definicoes_.ListarBases({ausente});

    const auto janela = Abrir();
    const Controlos c(*janela);

    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas().front().titulo, "Tarvo - Aviso");
    EXPECT_EQ(c.bases->Texto(), ausente);
    EXPECT_TRUE(c.entidade->Legenda().isEmpty());
    EXPECT_FALSE(janela->Conexao().Aberta());
}

} // namespace
