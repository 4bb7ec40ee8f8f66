// The console's run against the window's, case by case: the same log lines
// on standard output, the same boxes on standard error, and the status.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "db/Consulta.h"
#include "settings/Definicoes.h"
#include "DefinicoesTeste.h"
#include "JanelaAplicar.h"
#include "db/Ligacao.h"
#include "ImprimirQString.h"
#include "ProcessoConsola.h"
#include "db/Transacao.h"
#include "payload/Payload.h"
#include "shell/Windows1252.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kConjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");

// A listed database: a payroll variant, or a path where nothing exists.
struct Listada {
    std::optional<VariantePayroll> variante;
};

Listada Base(void (*editar)(VariantePayroll&) = nullptr)
{
    VariantePayroll v;
    if (editar)
        editar(v);
    return {v};
}

Listada Inalcancavel()
{
    return {std::nullopt};
}

struct CasoExecucao {
    const char* nome;
    std::vector<Listada> listadas;
    int caixasDaJanela;
    int estado;
};

// One copy of a case's databases; an unreachable one sits beside the first.
struct BasesDoCaso {
    BasesDoCaso(const std::vector<Listada>& listadas, const std::optional<ServidorTeste>& servidor = std::nullopt)
    {
        for (const Listada& l : listadas) {
            if (!l.variante) {
                caminhos << bases.front()->Caminho() + QStringLiteral(".nao-existe");
                continue;
            }
            bases.push_back(servidor ? std::make_unique<BasePayroll>(*l.variante, *servidor)
                                     : std::make_unique<BasePayroll>(*l.variante));
            caminhos << bases.back()->Caminho();
        }
    }

    std::vector<std::unique_ptr<BasePayroll>> bases;
    QStringList caminhos;
};

// The window's lines with its databases' paths as the console's.
QStringList ComCaminhos(QStringList linhas, const BasesDoCaso& de, const BasesDoCaso& para)
{
    for (std::size_t i = 0; i < de.bases.size(); ++i)
        linhas.replaceInStrings(de.bases[i]->Caminho(), para.bases[i]->Caminho());
    return linhas;
}

QString ComCaminhos(QString texto, const BasesDoCaso& de, const BasesDoCaso& para)
{
    for (std::size_t i = 0; i < de.bases.size(); ++i)
        texto.replace(de.bases[i]->Caminho(), para.bases[i]->Caminho());
    return texto;
}

QStringList OpcoesDaSelecao(const QStringList& caminhos)
{
    return caminhos.size() == 1 ? QStringList{QStringLiteral("--base"), caminhos.first()}
                                : QStringList{QStringLiteral("--todas")};
}

class ConsolaComoJanela : public ::testing::TestWithParam<CasoExecucao> {};

TEST_P(ConsolaComoJanela, AsMesmasLinhasAsMesmasCaixasEOEstado)
{
    const CasoExecucao& caso = GetParam();
    DefinicoesTeste definicoes;
    BasesDoCaso daJanela(caso.listadas);
    definicoes.ListarBases(daJanela.caminhos);
    const AplicarNaJanela janela = AplicarComJanela(caso.caixasDaJanela);
    ASSERT_FALSE(janela.log.isEmpty());

    BasesDoCaso daConsola(caso.listadas);
    definicoes.ListarBases(daConsola.caminhos);
    const SaidaConsola consola = CorrerConsola(OpcoesDaSelecao(daConsola.caminhos));

    EXPECT_EQ(SemLinhasDasBases(consola.saida, daConsola.caminhos), ComCaminhos(janela.log, daJanela, daConsola));
    // Each database's block opens with its path.
    ASSERT_FALSE(consola.saida.isEmpty());
    EXPECT_EQ(consola.saida.first(), LinhaDaBase(daConsola.caminhos.first()));
    for (const QString& caminho : daConsola.caminhos)
        EXPECT_EQ(consola.saida.count(LinhaDaBase(caminho)), 1) << caminho.toStdString();
    EXPECT_EQ(SemResumoDeFalhas(consola.erros), ComCaminhos(janela.caixas, daJanela, daConsola));
    EXPECT_EQ(consola.estado, caso.estado);
    for (std::size_t i = 0; i < daConsola.bases.size(); ++i) {
        EXPECT_EQ(daConsola.bases[i]->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto),
                  daJanela.bases[i]->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto));
        EXPECT_EQ(daConsola.bases[i]->ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")),
                  daJanela.bases[i]->ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConsolaComoJanela,
    ::testing::Values(
        CasoExecucao{"UmaBaseNova", {Base()}, 1, 0},
        CasoExecucao{"TresComASegundaInalcancavel", {Base(), Inalcancavel(), Base()}, 1, 1},
        CasoExecucao{"ConjuntoJaPresente", {Base([](VariantePayroll& v) { v.comConjunto2026011 = true; })}, 1, 2},
        CasoExecucao{"SemV_IRS2", {Base([](VariantePayroll& v) { v.semTabelaV_IRS2 = true; })}, 2, 2},
        CasoExecucao{"UmaAtualizadaEUmaSemModulo",
                     {Base(), Base([](VariantePayroll& v) { v.semModuloV = true; })}, 1, 1}),
    NomeDoCaso);

// Over TCP/IP, with another attachment changing the procedure and not
// committing: both front ends refuse before writing, alike, and the
// pre-flight names that attachment.
TEST(ConsolaComoJanelaPorTcp, ProcedimentoPresoPorOutraLigacao)
{
    const auto servidor = ServidorTeste::DoAmbiente();
    if (!servidor)
        GTEST_SKIP() << MotivoSemServidor;
    DefinicoesTeste definicoes;
    const auto listar = [&](const BasesDoCaso& bases) {
        const QByteArray fbp = DecodificarPassword(servidor->password, QByteArrayLiteral("KWZ"));
        definicoes.EscreverUtilizador(
            QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                           "[HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\r\n"
                           "\"Caminho\"=\"%1\"\r\n\"FBU\"=\"SYSDBA\"\r\n\"FBP\"=\"%2\"\r\n"
                           "\"Servidor\"=\"%3\"\r\n\"Protocolo\"=\"cpTCP_IP\"\r\n")
                .arg(bases.caminhos.join(u';'),
                     DeWindows1252(fbp).replace("\\", "\\\\").replace("\"", "\\\""), servidor->servidor)
                .toUtf8());
    };
    // Redefines the procedure and keeps its transaction open.
    struct Detentor {
        explicit Detentor(const BasePayroll& base)
        {
            base.Configurar(ligacao);
            ligacao.Abrir();
            ligacao.TransacaoPadrao().ExecutarImediato(TextoProcedimentoV_IRS2_DO_SEL());
        }
        Ligacao ligacao;
    };
    // The two holders are two attachments, each with its own port.
    const auto semPortas = [](QStringList linhas) {
        static const QRegularExpression porta(QStringLiteral("127\\.0\\.0\\.1/\\d+"));
        return linhas.replaceInStrings(porta, QStringLiteral("127.0.0.1/<porta>"));
    };

    BasesDoCaso daJanela({Base()}, servidor);
    listar(daJanela);
    AplicarNaJanela janela;
    {
        Detentor detentor(*daJanela.bases.front());
        janela = AplicarComJanela(1);
    }
    BasesDoCaso daConsola({Base()}, servidor);
    listar(daConsola);
    SaidaConsola consola, verificacao;
    {
        Detentor detentor(*daConsola.bases.front());
        verificacao = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--verificar")});
        consola = CorrerConsola(OpcoesDaSelecao(daConsola.caminhos));
    }

    ASSERT_GE(janela.log.size(), 4);
    EXPECT_TRUE(janela.log[2].contains(QStringLiteral("V_IRS2_DO_SEL"))) << janela.log.join(u'\n').toStdString();
    EXPECT_EQ(semPortas(SemLinhasDasBases(consola.saida, daConsola.caminhos)),
              semPortas(ComCaminhos(janela.log, daJanela, daConsola)));
    EXPECT_EQ(SemResumoDeFalhas(consola.erros), ComCaminhos(janela.caixas, daJanela, daConsola));
    EXPECT_EQ(consola.estado, 2);
    EXPECT_EQ(daConsola.bases.front()->ContarLinhas(QStringLiteral("V_IRS2")), 0);

    ASSERT_EQ(verificacao.saida.size(), 2);
    EXPECT_TRUE(verificacao.saida[0].contains(
        QString::fromUtf8("o procedimento V_IRS2_DO_SEL só pode ser redefinido se estas ligações o cederem: "
                          "utilizador SYSDBA, endereço 127.0.0.1/")))
        << verificacao.saida[0].toStdString();
    EXPECT_TRUE(verificacao.saida[0].endsWith(QStringLiteral("test_console."))) << verificacao.saida[0].toStdString();
}

} // namespace

namespace {

// With standard error a terminal (script(1) gives the program one) and
// standard output a file: each database's turn begins with its progress
// line there, and only there, and ends with its result and duration.
TEST(Progresso, NumTerminalUmaLinhaPorBase)
{
    BasesDoCaso bases({Base(), Inalcancavel(), Base()});
    DefinicoesTeste definicoes;
    definicoes.ListarBases(bases.caminhos);
    QTemporaryDir pasta;
    const QString saida = pasta.filePath(QStringLiteral("saida.txt"));
    QProcess terminal;
    terminal.start(QStringLiteral("script"), {QStringLiteral("-qec"),
                                              QStringLiteral("'%1' --todas > '%2'").arg(QStringLiteral(CONSOLA), saida),
                                              QStringLiteral("/dev/null")});
    ASSERT_TRUE(terminal.waitForFinished(60000));
    EXPECT_EQ(terminal.exitCode(), 1);

    QStringList progresso = QString::fromUtf8(terminal.readAllStandardOutput()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    static const QRegularExpression duracao(QStringLiteral("\\(\\d+ ms\\)$"));
    progresso.replaceInStrings(duracao, QStringLiteral("(<n> ms)"));
    EXPECT_EQ(progresso, (QStringList{QStringLiteral("[1/3] ") + bases.caminhos[0],
                                      QStringLiteral("[1/3] %1: atualizada (<n> ms)").arg(bases.caminhos[0]),
                                      QStringLiteral("[2/3] ") + bases.caminhos[1],
                                      QString::fromUtf8("[2/3] %1: falhou, não foi possível ligar à Base de Dados (<n> ms)")
                                          .arg(bases.caminhos[1]),
                                      QStringLiteral("[3/3] ") + bases.caminhos[2],
                                      QStringLiteral("[3/3] %1: atualizada (<n> ms)").arg(bases.caminhos[2]),
                                      QStringLiteral("AVISO: 2 Base(s) de Dados atualizada(s) com successo"),
                                      QStringLiteral("Occorreram erros em 1 Base(s) de Dados"),
                                      QString::fromUtf8("Bases de Dados que não ficaram completas (1):"),
                                      QString::fromUtf8("- %1: não foi possível ligar à Base de Dados")
                                          .arg(bases.caminhos[1])}));
    QFile log(saida);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("[1/3]"));
}

} // namespace

namespace {

// A scheduled run has no locale of its own (LANG and LC_ALL unset, or C):
// an accented path opens there all the same.
TEST(Locale, UmCaminhoComAcentosAbreNoLocaleC)
{
    VariantePayroll variante;
    variante.subpasta = QString::fromUtf8("Gestão");
    variante.ficheiro = QString::fromUtf8("Salários.fdb");
    BasePayroll base(variante);
    DefinicoesTeste definicoes;
    definicoes.ListarBases({base.Caminho()});

    const SaidaConsola consola =
        CorrerConsola({QStringLiteral("--todas")}, {},
                      {{QStringLiteral("LANG"), QStringLiteral("C")}, {QStringLiteral("LC_ALL"), QStringLiteral("C")}});

    EXPECT_EQ(consola.estado, 0) << consola.saida.join(u'\n').toStdString();
    EXPECT_TRUE(consola.saida.contains(QStringLiteral("Base de Dados atualizada com sucesso.")))
        << consola.saida.join(u'\n').toStdString();
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 1);
}

} // namespace
