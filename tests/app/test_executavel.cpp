// The real executable on a real X server (Xvfb): the titles that the
// desktop shows, and how the program ends on a signal.
#include "BasePayroll.h"
#include "ProgramaReal.h"
#include "ServidorParado.h"
#include "ServidorProprio.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

const QString kJanela = QString::fromUtf8("Atualização das Tabelas de IRS");
const QString kConjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");

class NoEcra : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ecra_ = new EcraVirtual(); }
    static void TearDownTestSuite()
    {
        delete ecra_;
        ecra_ = nullptr;
    }
    void SetUp() override
    {
        if (!ecra_->Pronto())
            GTEST_FAIL() << "Xvfb did not start";
    }

    static EcraVirtual* ecra_;
};
EcraVirtual* NoEcra::ecra_ = nullptr;

std::string VistoNoEcra(const ProgramaReal& programa)
{
    std::string texto;
    for (const JanelaX& janela : programa.Janelas())
        texto += '[' + janela.titulo.toStdString() + "] ";
    return texto + "\n" + programa.Diagnostico().toStdString() + "\nits standard error: " + programa.Erros().toStdString();
}

// ---- titles

struct CasoTitulos {
    const char* nome;
    // Which databases are listed: 'b' a fresh one, 'x' a missing one; an
    // empty text writes settings without the product key.
    const char* bases;
    const char* pastaCliente; // a fake client's folder, or none
    // The windows and boxes expected in turn, each answered with its key.
    std::vector<std::pair<const char*, const char*>> passos;
    std::optional<int> saida; // the program ends by itself with this status
};

void PrintTo(const CasoTitulos& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class Titulos : public NoEcra, public ::testing::WithParamInterface<CasoTitulos> {};

TEST_P(Titulos, CadaJanelaECaixaMostraASuaLegendaSemNadaAcrescentado)
{
    const CasoTitulos& caso = GetParam();
    std::vector<std::unique_ptr<BasePayroll>> bases;
    QStringList caminhos;
    for (const char* b = caso.bases; *b; ++b) {
        bases.push_back(std::make_unique<BasePayroll>());
        caminhos << bases.back()->Caminho() + (*b == 'x' ? QStringLiteral(".nao-existe") : QString());
    }
    const QByteArray registry = caminhos.isEmpty()
        ? QByteArrayLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\NTQ]\r\n")
        : RegistryComBases(caminhos);
    ProgramaReal programa(*ecra_, registry,
                          caso.pastaCliente ? QStringLiteral(PASTA_CLIENTES_FALSOS "/") + caso.pastaCliente : QString());

    for (const auto& [titulo, tecla] : caso.passos) {
        const auto janela = programa.EsperarJanela(QString::fromUtf8(titulo));
        ASSERT_TRUE(janela.has_value()) << "no window \"" << titulo << "\"; seen: " << VistoNoEcra(programa);
        if (tecla != nullptr)
            programa.Tecla(*janela, tecla);
    }
    if (!caso.saida)
        programa.Sinal(SIGTERM);
    EXPECT_EQ(programa.Fim(), caso.saida.value_or(0)) << programa.Erros().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Caixas, Titulos,
    ::testing::Values(
        CasoTitulos{"janela_e_informacao", "b", nullptr,
                    {{"Atualização das Tabelas de IRS", "Return"}, {"Tarvo - Informação", "Return"},
                     {"Atualização das Tabelas de IRS", nullptr}},
                    std::nullopt},
        CasoTitulos{"aviso", "bx", nullptr, {{"Atualização das Tabelas de IRS", "Return"}, {"Aviso", "Return"}},
                    std::nullopt},
        CasoTitulos{"caixa_de_erro", "", nullptr, {{"Tarvo - Aviso", "Return"}, {"Atualização das Tabelas de IRS", nullptr}},
                    std::nullopt},
        // "Todas" has the first focus: the space unchecks it, and the
        // missing first database fails in the standard box.
        CasoTitulos{"caixa_de_erro_padrao", "xb", nullptr, {{"Atualização das Tabelas de IRS", "space"}, {"Tarvo", "Return"}},
                    std::nullopt},
        CasoTitulos{"caixa_da_versao_antes_do_titulo", "b", "v2_0_7", {{"atualizar-irs - Aviso", "Return"}}, 1}),
    [](const ::testing::TestParamInfo<CasoTitulos>& info) { return std::string(info.param.nome); });

// ---- signals

struct CasoSinal {
    const char* nome;
    int sinal;
    bool servidor; // over TCP/IP to the test server, else embedded
};

void PrintTo(const CasoSinal& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class Sinais : public NoEcra, public ::testing::WithParamInterface<CasoSinal> {
protected:
    std::unique_ptr<BasePayroll> Base(const VariantePayroll& variante = {})
    {
        if (!GetParam().servidor)
            return std::make_unique<BasePayroll>(variante);
        servidor_ = ServidorTeste::DoAmbiente();
        if (!servidor_)
            return nullptr;
        return std::make_unique<BasePayroll>(variante, *servidor_);
    }
    QByteArray Registry(const BasePayroll& base) const
    {
        return servidor_ ? RegistryComBasesNoServidor({base.Caminho()}, servidor_->servidor, servidor_->password)
                         : RegistryComBases({base.Caminho()});
    }

    std::optional<ServidorTeste> servidor_;
};

TEST_P(Sinais, ParadoOProgramaAcabaComoFecharComEstadoZero)
{
    const auto base = Base();
    if (!base)
        GTEST_SKIP() << MotivoSemServidor;
    ProgramaReal programa(*ecra_, Registry(*base));
    // Connected at start-up: the client is loaded, its own handlers too.
    ASSERT_TRUE(programa.EsperarJanela(kJanela)) << VistoNoEcra(programa);

    programa.Sinal(GetParam().sinal);

    EXPECT_EQ(programa.Fim(10000), 0) << programa.Erros().toStdString();
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2")), 0);
}

TEST_P(Sinais, DuranteUmaExecucaoAInstrucaoAcabaOTrabalhoAbertoEDesfeitoEOEstadoETres)
{
    const auto base = Base();
    if (!base)
        GTEST_SKIP() << MotivoSemServidor;
    base->Executar(kGatilhoLento);
    ProgramaReal programa(*ecra_, Registry(*base));
    const auto janela = programa.EsperarJanela(kJanela);
    ASSERT_TRUE(janela) << VistoNoEcra(programa);

    const double processadorAntes = programa.TempoProcessador();
    programa.Tecla(*janela, "Return");
    if (servidor_) {
        // Through the server the test sees the first COMMIT: the legacy
        // section is under way.
        QElapsedTimer relogio;
        relogio.start();
        while (base->ContarLinhas(QStringLiteral("V_IRS2"), kConjunto) == 0 && relogio.elapsed() < 30000)
            QThread::msleep(20);
        ASSERT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 1);
    } else {
        // The embedded database is the program's alone while it runs; the
        // slow trigger runs in its process, and half a second of processor
        // time, which nothing else of the run takes, says it has begun.
        QElapsedTimer relogio;
        relogio.start();
        while (programa.TempoProcessador() - processadorAntes < 0.5 && relogio.elapsed() < 30000)
            QThread::msleep(20);
        ASSERT_GE(programa.TempoProcessador() - processadorAntes, 0.5) << VistoNoEcra(programa);
    }
    programa.Sinal(GetParam().sinal);

    EXPECT_EQ(programa.Fim(60000), 3) << programa.Erros().toStdString();
    const QString erros = programa.Erros();
    EXPECT_TRUE(erros.contains(QString::fromUtf8("Atualização interrompida: o trabalho por confirmar da Base de Dados [%1] foi desfeito.")
                                   .arg(base->Caminho())))
        << erros.toStdString();
    // At a COMMIT boundary: the set's header and brackets, the legacy rows
    // as they were.
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 1);
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 2);
    EXPECT_EQ(base->Inteiro(QStringLiteral("SELECT COUNT(*) FROM V_IRS WHERE AA_CIVIL_IRS = 2026 AND VL_MAXIMO_IRS = 888888.88")), 2);
}

// The run has written everything and its summary waits for the operator:
// the box closes, the program ends, and the status still says that a run
// was cut short by the signal.
TEST_P(Sinais, ComOResumoAEsperarACaixaFechaEOEstadoETres)
{
    const auto base = Base();
    if (!base)
        GTEST_SKIP() << MotivoSemServidor;
    ProgramaReal programa(*ecra_, Registry(*base));
    const auto janela = programa.EsperarJanela(kJanela);
    ASSERT_TRUE(janela) << VistoNoEcra(programa);
    programa.Tecla(*janela, "Return");
    ASSERT_TRUE(programa.EsperarJanela(QString::fromUtf8("Tarvo - Informação"))) << VistoNoEcra(programa);

    programa.Sinal(GetParam().sinal);

    EXPECT_EQ(programa.Fim(10000), 3) << programa.Erros().toStdString();
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
}

INSTANTIATE_TEST_SUITE_P(Fim, Sinais,
                         ::testing::Values(CasoSinal{"SIGTERM_local", SIGTERM, false}, CasoSinal{"SIGINT_local", SIGINT, false},
                                           CasoSinal{"SIGHUP_local", SIGHUP, false}, CasoSinal{"SIGTERM_tcp", SIGTERM, true},
                                           CasoSinal{"SIGINT_tcp", SIGINT, true}, CasoSinal{"SIGHUP_tcp", SIGHUP, true}),
                         [](const ::testing::TestParamInfo<CasoSinal>& info) { return std::string(info.param.nome); });

// ---- a server that does not answer

class ServidorParado : public SobreServidorParado<NoEcra> {};

// SIGSTOP, as a hung machine or a frozen VM: the attachment of start-up, or
// the run's block, waits for ever. The signal still ends the program within
// a few seconds, status 3, and the database is at a COMMIT boundary once the
// server runs again.
TEST_P(ServidorParado, OSinalAcabaOProgramaEm10sComEstadoTres)
{
    const CasoParado& caso = GetParam();
    const ServidorProprio& proprio = *proprio_;
    const BasePayroll& base = *base_;
    if (!caso.aMeio)
        proprio.Parar();
    ProgramaReal programa(*ecra_,
                          RegistryComBasesNoServidor({base.Caminho()}, proprio.servidor.servidor, proprio.servidor.password));
    if (caso.aMeio) {
        const auto janela = programa.EsperarJanela(kJanela);
        ASSERT_TRUE(janela) << VistoNoEcra(programa);
        programa.Tecla(*janela, "Return");
        QElapsedTimer relogio;
        relogio.start();
        while (base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto) == 0 && relogio.elapsed() < 30000)
            QThread::msleep(20);
        ASSERT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 1);
        proprio.Parar();
    }
    // Nothing answers the program's call now.
    QThread::msleep(caso.aMeio ? 300 : 1500);

    programa.Sinal(caso.sinal);
    QElapsedTimer desdeOSinal;
    desdeOSinal.start();
    const std::optional<int> estado = programa.Fim(30000);
    const qint64 ms = desdeOSinal.elapsed();
    proprio.Continuar();

    std::printf("[ figures  ] %s: ended %lld ms after the signal\n", caso.nome, static_cast<long long>(ms));
    EXPECT_EQ(estado, 3) << programa.Erros().toStdString();
    EXPECT_LT(ms, 10000);
    const QString esperada = caso.aMeio
        ? QString::fromUtf8("Atualização interrompida: o servidor da Base de Dados [%1] não respondeu e a ligação foi "
                            "cortada; o servidor desfaz o trabalho por confirmar.")
        : QString::fromUtf8("A ligação à Base de Dados [%1] foi interrompida");
    EXPECT_TRUE(programa.Erros().contains(esperada.arg(base.Caminho()))) << programa.Erros().toStdString();
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), caso.aMeio ? 1 : 0);
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 2);
}

INSTANTIATE_TEST_SUITE_P(Fim, ServidorParado, ::testing::ValuesIn(kCasosParado), NomeDoCaso);

// ---- no display

struct CasoSemEcra {
    const char* nome;
    const char* display; // nullptr: unset
    const char* mensagem;
};

TEST(SemEcra, ARazaoEmPortuguesEEstadoDois)
{
    for (const CasoSemEcra caso :
         {CasoSemEcra{"no display named", nullptr, "Não há ecrã (DISPLAY e WAYLAND_DISPLAY vazios): a janela não tem onde abrir."},
          CasoSemEcra{"a display that isn't there", ":4093", "Não foi possível abrir o ecrã: a janela não tem onde abrir."}}) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char* variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            ambiente.remove(QString::fromLatin1(variavel));
        if (caso.display != nullptr)
            ambiente.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(caso.display));
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        processo.start(QStringLiteral(EXECUTAVEL), {});
        ASSERT_TRUE(processo.waitForFinished(30000)) << caso.nome;
        EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit) << caso.nome;
        EXPECT_EQ(processo.exitCode(), 2) << caso.nome;
        EXPECT_TRUE(QString::fromUtf8(processo.readAllStandardError()).contains(QString::fromUtf8(caso.mensagem)))
            << caso.nome;
    }
}

} // namespace
