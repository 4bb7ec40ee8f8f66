// A signal mid-run: the console stops between two statements, or cancels
// the one that runs on the server, leaves the database at its last COMMIT,
// skips the rest, reports it and exits with 3.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "DefinicoesTeste.h"
#include "ImprimirQString.h"
#include "ProcessoConsola.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <utility>
#include <vector>

namespace {

// So many fresh databases, all listed in the settings, and where the run's
// report goes.
struct BasesListadas {
    explicit BasesListadas(int quantas)
    {
        QStringList caminhos;
        for (int i = 0; i < quantas; ++i) {
            bases.push_back(std::make_unique<BasePayroll>());
            caminhos << bases.back()->Caminho();
        }
        definicoes.ListarBases(caminhos);
    }

    std::vector<std::unique_ptr<BasePayroll>> bases;
    DefinicoesTeste definicoes;
    QTemporaryDir pasta;
    const QString relatorio = pasta.filePath(QStringLiteral("r.json"));
};

struct CasoSinal {
    const char* nome;
    int sinal;
};

class Interrupcao : public ::testing::TestWithParam<CasoSinal> {};

TEST_P(Interrupcao, AMeioDaExecucaoEstado3ECadaBaseNumCommit)
{
    const BasesListadas listadas(20);
    const QString& ficheiro = listadas.relatorio;

    // Once the first database is done and the second one's script begins.
    bool enviado = false;
    bool primeiraFeita = false;
    const SaidaConsola consola = CorrerConsola(
        {QStringLiteral("--todas"), QStringLiteral("--relatorio"), ficheiro}, [&](qint64 pid, const QString& linha) {
            primeiraFeita = primeiraFeita || linha == QStringLiteral("Base de Dados atualizada com sucesso.");
            if (primeiraFeita && !enviado && linha == QStringLiteral("A introduzir nova Tabela de IRS 2026011")) {
                enviado = true;
                ::kill(static_cast<pid_t>(pid), GetParam().sinal);
            }
        });

    ASSERT_TRUE(enviado);
    EXPECT_EQ(consola.estado, 3) << consola.erros.toStdString();
    // As the window says it, in the log and on standard error: of the
    // database it broke off, or, if that one had just ended, of the next.
    ASSERT_FALSE(consola.saida.isEmpty());
    const QString& ultima = consola.saida.last();
    EXPECT_TRUE(ultima.startsWith(QString::fromUtf8("Atualização interrompida: o trabalho por confirmar da Base de Dados ["))
                || ultima.startsWith(QString::fromUtf8("Atualização interrompida antes da Base de Dados [")))
        << ultima.toStdString();
    EXPECT_EQ(consola.erros, ultima + u'\n');
    QFile f(ficheiro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject r = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(r[QStringLiteral("interrompida_por")].toString(), QString::fromLatin1(GetParam().nome));
    EXPECT_EQ(r[QStringLiteral("codigo_saida")].toInt(), 3);
    const QJsonArray relatadas = r[QStringLiteral("bases")].toArray();
    ASSERT_EQ(relatadas.size(), 20);
    EXPECT_EQ(relatadas.last().toObject()[QStringLiteral("resultado")].toString(), QStringLiteral("ignorada"));

    for (int i = 0; i < 20; ++i) {
        const BasePayroll& base = *listadas.bases[i];
        const qint64 conjunto = base.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011"));
        const qint64 legado = base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026"));
        const qint64 procedimento = base.Inteiro(QStringLiteral("SELECT COUNT(*) FROM v_irs2_do_sel(2026011, 0, 1)"));
        const QString resultado = relatadas[i].toObject()[QStringLiteral("resultado")].toString();
        SCOPED_TRACE(QStringLiteral("database %1, %2").arg(i).arg(resultado).toStdString());
        const bool completa = conjunto == 1 && legado == 60 && procedimento == 7;
        EXPECT_EQ(resultado == QStringLiteral("atualizada"), completa);
        if (!completa) {
            EXPECT_TRUE((conjunto == 0 && legado == 2) || (conjunto == 1 && legado == 2) || (conjunto == 1 && legado == 60))
                << conjunto << " " << legado;
        }
        if (resultado == QStringLiteral("ignorada")) {
            EXPECT_EQ(conjunto, 0);
            EXPECT_EQ(relatadas[i].toObject()[QStringLiteral("motivo")].toString(), QStringLiteral("nao_iniciada"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sinais, Interrupcao,
                         ::testing::Values(CasoSinal{"SIGTERM", SIGTERM}, CasoSinal{"SIGINT", SIGINT},
                                           CasoSinal{"SIGHUP", SIGHUP}),
                         NomeDoCaso);

} // namespace

namespace {

// The pre-flight stops between two databases: the rest are reported skipped.
TEST(InterrupcaoDaVerificacao, EntreDuasBasesEstado3ERelatorio)
{
    const BasesListadas listadas(30);
    const QString& ficheiro = listadas.relatorio;

    bool enviado = false;
    const SaidaConsola consola =
        CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--verificar"), QStringLiteral("--relatorio"), ficheiro},
                      [&](qint64 pid, const QString&) {
                          if (!std::exchange(enviado, true))
                              ::kill(static_cast<pid_t>(pid), SIGTERM);
                      });

    EXPECT_EQ(consola.estado, 3);
    ASSERT_FALSE(consola.saida.isEmpty());
    EXPECT_TRUE(consola.saida.last().startsWith(QString::fromUtf8("Verificação interrompida antes da Base de Dados [")))
        << consola.saida.last().toStdString();
    EXPECT_EQ(consola.erros, consola.saida.last() + u'\n');
    QFile f(ficheiro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject r = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(r[QStringLiteral("interrompida_por")].toString(), QStringLiteral("SIGTERM"));
    const QJsonArray relatadas = r[QStringLiteral("bases")].toArray();
    ASSERT_EQ(relatadas.size(), 30);
    EXPECT_EQ(relatadas.first().toObject()[QStringLiteral("resultado")].toString(), QStringLiteral("seria_atualizada"));
    EXPECT_EQ(relatadas.last().toObject()[QStringLiteral("resultado")].toString(), QStringLiteral("ignorada"));
}

} // namespace

namespace {

// Each legacy row of 2026 keeps the server busy for half a minute: the
// script's second stretch is one statement that only a cancel ends soon.
// Were it not cancelled, the connection would be cut 5 s after the signal,
// and the run would say the server did not answer.
TEST(InterrupcaoNoServidor, AInstrucaoEmCursoECanceladaEstado3ERelatorio)
{
    const auto servidor = ServidorTeste::DoAmbiente();
    if (!servidor)
        GTEST_SKIP() << MotivoSemServidor;
    const BasePayroll base(VariantePayroll{}, *servidor);
    base.Executar(QStringLiteral("CREATE TRIGGER V_IRS_LENTO FOR V_IRS BEFORE INSERT AS DECLARE i INTEGER = 0; "
                                 "BEGIN IF (NEW.AA_CIVIL_IRS = 2026) THEN WHILE (i < 400000000) DO i = i + 1; END"));
    DefinicoesTeste definicoes;
    definicoes.EscreverUtilizador(RegistryPorTcp(base.Caminho(), servidor->servidor, servidor->password));
    QTemporaryDir pasta;
    const QString relatorio = pasta.filePath(QStringLiteral("r.json"));
    const QString conjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");

    bool enviado = false;
    const SaidaConsola consola = CorrerConsola(
        {QStringLiteral("--todas"), QStringLiteral("--relatorio"), relatorio}, [&](qint64 pid, const QString& linha) {
            if (enviado || linha != QStringLiteral("A introduzir nova Tabela de IRS 2026011"))
                return;
            // Once the first COMMIT is in: the legacy stretch is running.
            QElapsedTimer espera;
            espera.start();
            while (base.ContarLinhas(QStringLiteral("V_IRS2"), conjunto) == 0 && espera.elapsed() < 30000)
                QThread::msleep(20);
            ::kill(static_cast<pid_t>(pid), SIGTERM);
            enviado = true;
        });

    ASSERT_TRUE(enviado);
    EXPECT_EQ(consola.estado, 3) << consola.erros.toStdString();
    const QString mensagem =
        QString::fromUtf8("Atualização interrompida: o trabalho por confirmar da Base de Dados [%1] foi desfeito.")
            .arg(base.Caminho());
    ASSERT_FALSE(consola.saida.isEmpty());
    EXPECT_EQ(consola.saida.last(), mensagem);
    EXPECT_EQ(consola.erros, mensagem + u'\n');
    QFile f(relatorio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject r = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(r[QStringLiteral("codigo_saida")].toInt(), 3);
    EXPECT_EQ(r[QStringLiteral("interrompida_por")].toString(), QStringLiteral("SIGTERM"));
    const QJsonArray bases = r[QStringLiteral("bases")].toArray();
    ASSERT_EQ(bases.size(), 1);
    EXPECT_EQ(bases[0].toObject()[QStringLiteral("resultado")].toString(), QStringLiteral("falhou"));
    EXPECT_EQ(bases[0].toObject()[QStringLiteral("motivo")].toString(), QStringLiteral("interrompida"));
    // At the first COMMIT: the set's header and brackets, no legacy row.
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), conjunto), 1);
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2_EX"), conjunto), 109);
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 2);
}

} // namespace
