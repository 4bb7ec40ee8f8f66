// "Aplicar" end to end: the real window, real settings files, real databases.
#include "JanelaTeste.h"
#include "ProxyLocal.h"
#include "shell/Interrupcao.h"
#include "shell/PedidoFim.h"
#include "shell/CaixasQt.h"
#include "settings/Definicoes.h"
#include "settings/DefinicoesFerramenta.h"
#include "DefinicoesTeste.h"
#include "db/Ligacao.h"
#include "ui/PainelLegenda.h"
#include "ui/PainelLog.h"
#include "ui/SeletorLista.h"
#include "ui/TfrmMain.h"
#include "shell/TituloAplicacao.h"
#include "shell/Windows1252.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kConjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");
const QString kInicio = QString::fromUtf8("Início da atualização da Base de dados ");
const QString kIntroduzir = QStringLiteral("A introduzir nova Tabela de IRS 2026011");
const QString kSucesso = QStringLiteral("Base de Dados atualizada com sucesso.");
const QString kNome = QString::fromUtf8("Construções Açorianas, Lda.");

// A site's path, accents in the folder and in the file's name.
VariantePayroll EmpresaEmGestao(const QString& nome)
{
    VariantePayroll variante = Empresa(nome);
    variante.subpasta = QString::fromUtf8("Gestão");
    variante.ficheiro = QString::fromUtf8("Salários.fdb");
    return variante;
}

class Aplicar : public ::testing::Test {
protected:
    Aplicar()
    {
        DefinirTituloAplicacao(QStringLiteral("Tarvo"));
        QFile ini(pastaIni_.filePath(QStringLiteral("atualizar-irs.ini")));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[Suporte]\r\nEmail=suporte@exemplo.pt\r\n") < 0)
            throw std::runtime_error("cannot write the tool's settings");
        ini.close();
    }

    // A new window over the test's settings, shown: connected when one
    // database is listed.
    void Mostrar()
    {
        const QString ini = pastaIni_.filePath(QStringLiteral("atualizar-irs.ini"));
        janela_ = std::make_unique<TfrmMain>(
            ContextoJanela{ClienteDosTestes(), DefinicoesFerramenta::DoFicheiro(ini), caixasQt_});
        janela_->show();
        ASSERT_TRUE(EsperarFimDaLigacao(*janela_));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela_.get()));
    }

    // Opens the window, presses "Aplicar" and waits until the run's last box
    // (the summary) has been answered.
    // The operator's choices before the click, if any.
    void Executar(int caixasEsperadas, const std::function<void(TfrmMain&)>& escolher = {})
    {
        Mostrar();
        if (HasFatalFailure())
            return;
        if (escolher)
            escolher(*janela_);
        respondedor_ = std::make_unique<RespondedorCaixas>(std::vector<RespondedorCaixas::Resposta>{});
        QTest::mouseClick(janela_->findChild<QPushButton*>(QStringLiteral("btnAplicar")), Qt::LeftButton);
        QElapsedTimer relogio;
        relogio.start();
        while (respondedor_->vistas().size() < static_cast<std::size_t>(caixasEsperadas) && relogio.elapsed() < 60000)
            QTest::qWait(10);
        ASSERT_TRUE(EsperarFimDaExecucao(*janela_));
        QTest::qWait(20);
    }

    // The product's stored settings for one database over TCP/IP: protocol
    // by name, scrambled password; `servidor` as "host/port".
    void ListarPorTcp(const BasePayroll& base, const ServidorTeste& teste, const QString& servidor)
    {
        ListarPorTcp(base.Caminho(), teste, servidor);
    }
    // `caminhos` as the product lists several: separated by ';'.
    void ListarPorTcp(const QString& caminhos, const ServidorTeste& teste, const QString& servidor)
    {
        const QByteArray fbp = DecodificarPassword(teste.password, QByteArrayLiteral("KWZ"));
        QString conteudo = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                          "[HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\r\n"
                                          "\"Caminho\"=\"%1\"\r\n\"FBU\"=\"SYSDBA\"\r\n\"FBP\"=\"%2\"\r\n"
                                          "\"Servidor\"=\"%3\"\r\n\"Protocolo\"=\"cpTCP_IP\"\r\n")
                               .arg(caminhos, DeWindows1252(fbp).replace("\\", "\\\\").replace("\"", "\\\""), servidor);
        definicoes_.EscreverUtilizador(conteudo.toUtf8());
    }

    QPushButton* BotaoAplicar() const { return janela_->findChild<QPushButton*>(QStringLiteral("btnAplicar")); }

    QStringList Log() const { return janela_->findChild<PainelLog*>(QStringLiteral("mLog"))->Linhas(); }
    const std::vector<CaixaVista>& Caixas() const { return respondedor_->vistas(); }

    DefinicoesTeste definicoes_;
    QTemporaryDir pastaIni_;
    CaixasQt caixasQt_;
    std::unique_ptr<RespondedorCaixas> respondedor_;
    std::unique_ptr<TfrmMain> janela_;
};

TEST_F(Aplicar, UmaBaseNovaEAtualizadaEAExecucaoAcabaNaCaixaDeInformacao)
{
    BasePayroll base(EmpresaEmGestao(kNome));
    definicoes_.ListarBases({base.Caminho()});

    Executar(1);

    EXPECT_EQ(Log(), (QStringList{kInicio + kNome, kIntroduzir, kSucesso,
                                  "Todas as Bases de Dados atualizadas com sucesso."}));
    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas()[0].titulo, QString::fromUtf8("Tarvo - Informação"));
    EXPECT_EQ(Caixas()[0].texto, QStringLiteral("Todas as Bases de Dados atualizadas com sucesso."));
    EXPECT_EQ(Caixas()[0].cursor, Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(janela_->Conexao().Aberta());
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 1);
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 60);
    EXPECT_EQ(base.Inteiro(QStringLiteral("SELECT COUNT(*) FROM v_irs2_do_sel(2026011, 0, 1)")), 7);
}

TEST_F(Aplicar, AsTresBasesComASegundaInacessivelAcabamNoAviso)
{
    BasePayroll primeira(Empresa(QStringLiteral("Primeira")));
    BasePayroll terceira(Empresa(QStringLiteral("Terceira")));
    const QString inalcancavel = primeira.Caminho() + QStringLiteral(".nao-existe");
    definicoes_.ListarBases({primeira.Caminho(), inalcancavel, terceira.Caminho()});

    Executar(1);

    // The run's line, then the client's reason for it.
    EXPECT_EQ(Log(), (QStringList{kInicio + "Primeira", kIntroduzir, kSucesso,
                                  QString::fromUtf8("Erro ao ligar à Base de Dados [%1]").arg(inalcancavel),
                                  QStringLiteral("I/O error during \"open\" operation for file \"%1\"").arg(inalcancavel),
                                  QStringLiteral("Error while trying to open file"),
                                  QStringLiteral("No such file or directory"), kInicio + "Terceira", kIntroduzir, kSucesso,
                                  "2 Base(s) de Dados atualizada(s) com successo",
                                  "Occorreram erros em 1 Base(s) de Dados"}));
    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas()[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(Caixas()[0].icone, QMessageBox::Warning);
    EXPECT_EQ(Caixas()[0].botoes, QStringList{"OK"});
    EXPECT_EQ(primeira.ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
    EXPECT_EQ(terceira.ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
    EXPECT_FALSE(janela_->Conexao().Aberta());
    // After the run the choice is as it was: all databases.
    const auto* todas = janela_->findChild<QCheckBox*>(QStringLiteral("dxceBDAll"));
    EXPECT_TRUE(todas->isEnabled());
    EXPECT_TRUE(todas->isChecked());
    EXPECT_FALSE(janela_->findChild<QWidget*>(QStringLiteral("dxiedtBaseDados"))->isEnabled());
}

TEST_F(Aplicar, SemV_IRS2UmaCaixaDeErroDeCincoLinhasDepoisOResumo)
{
    VariantePayroll variante = Empresa(kNome);
    variante.semTabelaV_IRS2 = true;
    BasePayroll base(variante);
    definicoes_.ListarBases({base.Caminho()});

    Executar(2);

    const QString m1 = base.Caminho() + QString::fromUtf8(" - Estrutura da base de dados não suportada.\r\n\r\n"
                                                          "Contacte a Assistência Técnica da NTQ para agendar a "
                                                          "atualização da base de dados.\r\n\r\nE-mail: suporte@exemplo.pt");
    EXPECT_EQ(Log(), QStringList{kInicio + kNome} + m1.split("\r\n")
                         + QStringList{"Nenhuma Base de Dados foi atualizada com sucesso."});
    ASSERT_EQ(Caixas().size(), 2u);
    EXPECT_EQ(Caixas()[0].titulo, QStringLiteral("Tarvo - Aviso"));
    EXPECT_EQ(Caixas()[0].texto, m1);
    EXPECT_EQ(Caixas()[1].texto, QStringLiteral("Nenhuma Base de Dados foi atualizada com sucesso."));
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 2);
}

// A company name from the database holding a CR LF that would forge a
// success, a lone LF, ESC and BEL: the panel and the log show each as the
// mark, on a database whose update then fails.
TEST_F(Aplicar, UmNomeDeEmpresaComControlosNaoForjaLinhas)
{
    VariantePayroll variante = Empresa(QString::fromUtf8("Forjada\r\nBase de Dados atualizada com sucesso.\n\x1b[31m\x07"));
    variante.semModuloV = true;
    BasePayroll base(variante);
    definicoes_.ListarBases({base.Caminho()});
    const QString marcado = QString::fromUtf8("Forjada\xef\xbf\xbd\xef\xbf\xbd" "Base de Dados atualizada com sucesso."
                                              "\xef\xbf\xbd\xef\xbf\xbd[31m\xef\xbf\xbd");

    Executar(1);

    EXPECT_EQ(janela_->findChild<PainelLegenda*>(QStringLiteral("dbpnlEntidade"))->Legenda(), marcado);
    EXPECT_EQ(Log(), (QStringList{kInicio + marcado,
                                  base.Caminho() + QString::fromUtf8(" - Modulo de Vencimentos não está registado."),
                                  "Nenhuma Base de Dados foi atualizada com sucesso."}));
}

// /…/CASO.fdb and /…/caso.fdb are two databases on Linux: "Aplicar" updates
// the one the selector shows, whose company the panel shows.
TEST_F(Aplicar, DuasBasesQueSoDiferemEmMaiusculasAtualizaSoAEscolhida)
{
    VariantePayroll maiusculas = Empresa(QString::fromUtf8("Maiúsculas, Lda."));
    maiusculas.ficheiro = QStringLiteral("CASO.fdb");
    BasePayroll a(maiusculas);
    VariantePayroll minusculas = Empresa(QString::fromUtf8("Minúsculas, Lda."));
    minusculas.pasta = QFileInfo(a.Caminho()).absolutePath();
    minusculas.ficheiro = QStringLiteral("caso.fdb");
    BasePayroll b(minusculas);
    definicoes_.ListarBases({a.Caminho(), b.Caminho()});

    Executar(1, [&](TfrmMain& janela) {
        QTest::mouseClick(janela.findChild<QCheckBox*>(QStringLiteral("dxceBDAll")), Qt::LeftButton);
        ASSERT_TRUE(EsperarFimDaLigacao(janela));
        auto* seletor = janela.findChild<SeletorLista*>(QStringLiteral("dxiedtBaseDados"));
        seletor->setFocus();
        QTest::keyClick(seletor, Qt::Key_Down);
        ASSERT_TRUE(EsperarFimDaLigacao(janela));
        ASSERT_EQ(seletor->Texto(), b.Caminho());
        ASSERT_EQ(janela.findChild<PainelLegenda*>(QStringLiteral("dbpnlEntidade"))->Legenda(), minusculas.nomeEmpresa);
    });

    EXPECT_EQ(Log(), (QStringList{kInicio + minusculas.nomeEmpresa, kIntroduzir, kSucesso,
                                  "Todas as Bases de Dados atualizadas com sucesso."}));
    EXPECT_EQ(b.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 1);
    EXPECT_EQ(a.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 0);
}

// The whole road over TCP/IP to the loopback server, with the connection
// settings as the product stores them: protocol by name, scrambled password.
TEST_F(Aplicar, PorTcpAoServidorComAsDefinicoesGuardadas)
{
    const auto servidor = ServidorTeste::DoAmbiente();
    if (!servidor)
        GTEST_SKIP() << MotivoSemServidor;
    BasePayroll base(EmpresaEmGestao(kNome), *servidor);
    ListarPorTcp(base, *servidor, servidor->servidor);

    Executar(1);

    EXPECT_EQ(Log(), (QStringList{kInicio + kNome, kIntroduzir, kSucesso,
                                  "Todas as Bases de Dados atualizadas com sucesso."}));
    EXPECT_EQ(janela_->Conexao().TextoBaseDados(), servidor->servidor + ":" + base.Caminho());
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
    EXPECT_EQ(base.Bytes(QStringLiteral("SELECT FIRST 1 DESIGNACAO_TABELA FROM v_irs2_do_sel(2026011, 0, 1) "
                                        "WHERE TABELA_NUM = 4")),
              ParaWindows1252(QString::fromUtf8("Tabela IV (Não casado ou casado dois titulares sem dependentes — Deficiente)")));
}

int PortaDe(const ServidorTeste& servidor)
{
    return servidor.servidor.section(QLatin1Char('/'), 1).toInt();
}

constexpr int kAtrasoMs = 100;

// The window open on one database of the test server behind a proxy that
// holds each chunk kAtrasoMs each way, connected; boxes answered.
class AplicarComServidorLento : public Aplicar {
protected:
    void SetUp() override
    {
        servidor_ = ServidorTeste::DoAmbiente();
        if (!servidor_)
            GTEST_SKIP() << MotivoSemServidor;
        base_.emplace(Empresa(kNome), *servidor_);
        proxy_.emplace(PortaDe(*servidor_), kAtrasoMs);
        ListarPorTcp(*base_, *servidor_, QStringLiteral("127.0.0.1/%1").arg(proxy_->Porta()));
        Mostrar();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(janela_->Conexao().Aberta());
        respondedor_ = std::make_unique<RespondedorCaixas>(std::vector<RespondedorCaixas::Resposta>{});
    }

    std::optional<ServidorTeste> servidor_;
    std::optional<BasePayroll> base_;
    std::optional<ProxyLocal> proxy_;
};

// "Aplicar" returns at once; while the run waits on a slow server the
// window's own loop turns (no loop nested per call) and the pane fills as
// the run goes.
TEST_F(AplicarComServidorLento, ComOServidorLentoAJanelaFicaLivreDuranteAExecucao)
{
    const int nivel = QThread::currentThread()->loopLevel();
    int voltas = 0;
    int nivelMaximo = nivel;
    bool logDuranteAExecucao = false;
    QTimer contador;
    QObject::connect(&contador, &QTimer::timeout, [&] {
        // Up to the summary: a box's own loop is not the run's.
        if (!janela_->EmExecucao() || QApplication::activeModalWidget() != nullptr || !Caixas().empty())
            return;
        ++voltas;
        nivelMaximo = std::max(nivelMaximo, QThread::currentThread()->loopLevel());
        logDuranteAExecucao = logDuranteAExecucao || !Log().isEmpty();
    });
    contador.start(10);

    QTest::mouseClick(BotaoAplicar(), Qt::LeftButton);
    EXPECT_TRUE(janela_->EmExecucao());
    ASSERT_TRUE(EsperarFimDaExecucao(*janela_));
    contador.stop();

    EXPECT_GT(voltas, 0);
    EXPECT_EQ(nivelMaximo, nivel);
    EXPECT_TRUE(logDuranteAExecucao);
    EXPECT_EQ(Log(), (QStringList{kInicio + kNome, kIntroduzir, kSucesso,
                                  "Todas as Bases de Dados atualizadas com sucesso."}));
    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas()[0].texto, QStringLiteral("Todas as Bases de Dados atualizadas com sucesso."));
    EXPECT_EQ(base_->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
}

// The end of the program asked for while the run waits on that slow server:
// the call in progress is cancelled from the window's thread, the
// database's open work is rolled back, no summary is written and the
// window closes, the exit status the interrupted one.
TEST_F(AplicarComServidorLento, UmPedidoDeFimDuranteUmaChamadaRetidaAcabaAExecucao)
{
    const auto repor = qScopeGuard([] { CancelarPedidoFim(); });

    QTest::mouseClick(BotaoAplicar(), Qt::LeftButton);
    // The database's turn is under way: its next call waits on the proxy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Log().contains(kInicio + kNome); }, 60000));
    janela_->PedirTermino();
    ASSERT_TRUE(EsperarFimDaExecucao(*janela_));

    EXPECT_TRUE(QTest::qWaitFor([&] { return !janela_->isVisible(); }, 60000));
    ASSERT_FALSE(Log().isEmpty());
    EXPECT_EQ(Log().last(),
              QString::fromUtf8("Atualização interrompida: o trabalho por confirmar da Base de Dados [%1] "
                                "foi desfeito.")
                  .arg(base_->Caminho()));
    EXPECT_FALSE(Log().contains(QStringLiteral("Todas as Bases de Dados atualizadas com sucesso.")));
    EXPECT_TRUE(Caixas().empty());
    EXPECT_FALSE(janela_->Conexao().Aberta());
    EXPECT_EQ(CodigoSaidaPedido(), kSaidaInterrompida);
    proxy_->EsperarSemLigacoes();
    // At a boundary of its commits.
    const qint64 escaloes = base_->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto);
    EXPECT_TRUE(escaloes == 0 || escaloes == 109) << escaloes;
}

// The window on "Todas" over three databases of the test server behind a
// proxy that stalls a connection at a chosen request, the tool's time limit
// 2 s; boxes answered.
class AplicarComServidorQueParalisa : public Aplicar {
protected:
    void SetUp() override
    {
        servidor_ = ServidorTeste::DoAmbiente();
        if (!servidor_)
            GTEST_SKIP() << MotivoSemServidor;
        QFile ini(pastaIni_.filePath(QStringLiteral("atualizar-irs.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Ligacao]\r\nTempoLimite=2\r\n[Suporte]\r\nEmail=suporte@exemplo.pt\r\n");
        ini.close();
        proxy_.emplace(PortaDe(*servidor_));
        porProxy_ = QStringLiteral("127.0.0.1/%1").arg(proxy_->Porta());
        // The requests of one database's whole turn, on "Todas" over two
        // (with one listed, the window would connect first to show its
        // company).
        {
            const BasePayroll a(Empresa(kNome), *servidor_);
            const BasePayroll b(Empresa(kNome), *servidor_);
            ListarPorTcp(a.Caminho() + u';' + b.Caminho(), *servidor_, porProxy_);
            Executar(1);
            proxy_->EsperarSemLigacoes();
            janela_.reset();
            pedidos_ = proxy_->Pedidos() / 2;
        }
        ASSERT_GT(pedidos_, 10);
        for (int i = 0; i < 3; ++i) {
            bases_.push_back(std::make_unique<BasePayroll>(Empresa(kNome), *servidor_));
            caminhos_ << bases_.back()->Caminho();
        }
        ListarPorTcp(caminhos_.join(u';'), *servidor_, porProxy_);
    }

    QString NaoTentada(int i) const
    {
        return QString::fromUtf8("Base de Dados [%1] não tentada: o servidor %2 não respondeu nesta execução.")
            .arg(caminhos_[i], porProxy_);
    }

    std::optional<ServidorTeste> servidor_;
    std::optional<ProxyLocal> proxy_;
    QString porProxy_;
    int pedidos_ = 0;
    std::vector<std::unique_ptr<BasePayroll>> bases_;
    QStringList caminhos_;
};

// Stopped during the first database's script: the call is cancelled at the
// limit and its connection cut, the server's other databases are not tried,
// and the run ends with its summary within a few seconds.
TEST_F(AplicarComServidorQueParalisa, UmServidorQueDeixaDeResponderCustaUmPrazoPorExecucao)
{
    // Within the set's rows: the last five requests are the legacy rows'
    // block, the two COMMITs, the detach and the goodbye.
    proxy_->ParalisarNoPedido(pedidos_ - 5, true);
    QElapsedTimer relogio;
    relogio.start();
    Executar(1);
    const qint64 ms = relogio.elapsed();
    ASSERT_TRUE(proxy_->Paralisou());
    std::printf("[ figures  ] the run over three databases ended after %lld ms\n", static_cast<long long>(ms));

    EXPECT_LT(ms, 6000);
    const QStringList esperado{
        kInicio + kNome,
        kIntroduzir,
        QString::fromUtf8("O servidor %1 não respondeu em 2 s; a ligação foi cortada.").arg(porProxy_),
        NaoTentada(1),
        NaoTentada(2),
        QStringLiteral("Nenhuma Base de Dados foi atualizada com sucesso.")};
    EXPECT_EQ(Log(), esperado) << Log().join(u'\n').toStdString();
    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas()[0].texto, esperado.last()) << Caixas()[0].texto.toStdString();
    EXPECT_TRUE(BotaoAplicar()->isEnabled());
    janela_.reset();
    proxy_->EsperarSemLigacoes();
    // The first at a boundary of its commits, the others untouched.
    const qint64 escaloes = bases_[0]->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto);
    EXPECT_TRUE(escaloes == 0 || escaloes == 109) << escaloes;
    EXPECT_EQ(bases_[1]->ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 0);
    EXPECT_EQ(bases_[2]->ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 0);
}

// The last COMMIT's answer lost on its connection, the server still there:
// the second look finds the set complete, and the window counts a success,
// saying how it knows; the run goes on to the others.
TEST_F(AplicarComServidorQueParalisa, UmaRespostaAoCommitPerdidaEOConjuntoCompletoEUmSucesso)
{
    proxy_->ParalisarNoPedido(pedidos_ - 2, false);
    QElapsedTimer relogio;
    relogio.start();
    Executar(1);
    const qint64 ms = relogio.elapsed();
    ASSERT_TRUE(proxy_->Paralisou());
    std::printf("[ figures  ] the run over three databases ended after %lld ms\n", static_cast<long long>(ms));

    EXPECT_LT(ms, 8000);
    const QStringList esperado{
        kInicio + kNome,
        kIntroduzir,
        QString::fromUtf8("O servidor %1 não respondeu em 2 s; a ligação foi cortada.").arg(porProxy_),
        QString::fromUtf8("A ligação perdeu-se à espera da resposta ao COMMIT, mas a confirmação "
                          "chegou ao servidor: a Tabela de IRS 2026011 está completa."),
        kInicio + kNome,
        kIntroduzir,
        kSucesso,
        kInicio + kNome,
        kIntroduzir,
        kSucesso,
        QStringLiteral("Todas as Bases de Dados atualizadas com sucesso.")};
    EXPECT_EQ(Log(), esperado) << Log().join(u'\n').toStdString();
    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas()[0].texto, esperado.last()) << Caixas()[0].texto.toStdString();
    janela_.reset();
    proxy_->EsperarSemLigacoes();
    for (const auto& base : bases_)
        EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 60);
}

} // namespace
