// A server that answers the first packets and then stops, at each point of
// a database's turn, through a proxy that stalls there: every database ends
// within the tool's time limit and a small margin, at a COMMIT boundary, and
// its block and report say what is true; the other databases on that server
// are not tried, so one dead server costs one deadline per run. One at a time
// and with --paralelo 4.
#include "BasePayroll.h"
#include "DefinicoesTeste.h"
#include "EstadosConjunto.h"
#include "ImprimirQString.h"
#include "ProcessoConsola.h"
#include "ProxyLocal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kTempoLimite = 2;
// The cut one second after the cancel, the rest for the machine's load.
constexpr qint64 kMargemMs = 3000;

const QString kConjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");

// What the database holds, as its committed units go.
enum class Fronteira { Intocada, Procedimento, ProcedimentoEConjunto, Completa, Nenhuma };

Fronteira Ler(const BasePayroll& base)
{
    const bool procedimento =
        base.Inteiro(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'V_IRS2_DO_SEL' "
                                    "AND RDB$PROCEDURE_SOURCE CONTAINING 'EDB_NTQ$_ACESSDENIED'"))
        == 1;
    const qint64 cabecalhos = base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto);
    const qint64 legado = base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026"));
    if (!procedimento && cabecalhos == 0 && legado == 2)
        return Fronteira::Intocada;
    if (procedimento && cabecalhos == 0 && legado == 2)
        return Fronteira::Procedimento;
    if (procedimento && cabecalhos == 1 && legado == 2)
        return Fronteira::ProcedimentoEConjunto;
    if (procedimento && cabecalhos == 1 && legado == 60)
        return Fronteira::Completa;
    return Fronteira::Nenhuma;
}

// The console copied beside an atualizar-irs.ini whose time limit is short.
class ConsolaComTempoLimite {
public:
    explicit ConsolaComTempoLimite(int segundos = kTempoLimite)
    {
        QFile::copy(QStringLiteral(CONSOLA), programa_);
        QFile original(FicheiroFerramentaDaConsola());
        QFile copia(pasta_.filePath(QStringLiteral("atualizar-irs.ini")));
        if (!original.open(QIODevice::ReadOnly) || !copia.open(QIODevice::WriteOnly))
            return;
        copia.write(original.readAll().replace("TempoLimite=15", "TempoLimite=" + QByteArray::number(segundos)));
    }

    SaidaConsola Correr(const QStringList& argumentos, qint64& ms) const
    {
        QProcess processo;
        QElapsedTimer relogio;
        relogio.start();
        processo.start(programa_, argumentos);
        processo.waitForFinished(120000);
        ms = relogio.elapsed();
        SaidaConsola saida;
        saida.estado = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        saida.saida = QString::fromUtf8(processo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        saida.erros = QString::fromUtf8(processo.readAllStandardError());
        return saida;
    }

    // Sends `sinal` once `quando` holds, checked every 20 ms.
    SaidaConsola CorrerESinalizar(const QStringList& argumentos, const std::function<bool()>& quando, int sinal,
                                  qint64& msDesdeOSinal) const
    {
        QProcess processo;
        processo.start(programa_, argumentos);
        SaidaConsola saida;
        if (!processo.waitForStarted() || processo.processId() <= 0)
            return saida;
        QElapsedTimer relogio;
        relogio.start();
        while (!quando() && relogio.elapsed() < 60000 && processo.state() == QProcess::Running)
            processo.waitForFinished(20);
        QElapsedTimer desdeOSinal;
        desdeOSinal.start();
        ::kill(static_cast<pid_t>(processo.processId()), sinal);
        processo.waitForFinished(120000);
        msDesdeOSinal = desdeOSinal.elapsed();
        saida.estado = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        saida.saida = QString::fromUtf8(processo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        saida.erros = QString::fromUtf8(processo.readAllStandardError());
        return saida;
    }

    QString Relatorio() const { return pasta_.filePath(QStringLiteral("r.json")); }

private:
    QTemporaryDir pasta_;
    QString programa_ = pasta_.filePath(QStringLiteral("atualizar-irs-consola"));
};

// Where in the first database's turn the server stops answering: its first
// packet (a listener that never answers), its login (the attachment under
// way, which has no connection to cut yet), the set's statements, the last
// COMMIT (the server commits and its answer is lost), or just after that
// answer (the close, which waits for none, and the next database's
// connection). A stopped server answers no new connection either; a link
// that went dark on one connection leaves the others be.
enum class Ponto { Ligacao, Autenticacao, Script, UltimoCommit, Fecho };

struct CasoPrazo {
    const char* nome;
    Ponto ponto;
    bool servidorParado;
    int paralelo;
    int naoTentadas; // one at a time, behind a stopped server
    // Listed as "host/port:path" with the local protocol, which the client
    // takes over TCP/IP all the same.
    bool protocoloLocal = false;
};

void PrintTo(const CasoPrazo& caso, std::ostream* os)
{
    *os << caso.nome;
}

QStringList Textos(const QJsonValue& valor)
{
    QStringList textos;
    for (const QJsonValue& v : valor.toArray())
        textos << v.toString();
    return textos;
}

class PrazoPorChamada : public ::testing::TestWithParam<CasoPrazo> {
protected:
    void SetUp() override
    {
        servidor_ = ServidorTeste::DoAmbiente();
        if (!servidor_)
            GTEST_SKIP() << MotivoSemServidor;
        proxy_ = std::make_unique<ProxyLocal>(servidor_->servidor.section(QLatin1Char('/'), 1).toInt());
    }

    // Three databases on the server behind the proxy.
    void Listar(std::vector<std::unique_ptr<BasePayroll>>& bases, QStringList& caminhos, bool protocoloLocal)
    {
        const QString servidor = QStringLiteral("127.0.0.1/%1").arg(proxy_->Porta());
        for (int i = 0; i < 3; ++i) {
            bases.push_back(std::make_unique<BasePayroll>(VariantePayroll{}, *servidor_));
            caminhos << (protocoloLocal ? servidor + u':' : QString()) + bases.back()->Caminho();
        }
        QByteArray registo = RegistryPorTcp(caminhos.join(u';'), servidor, servidor_->password);
        if (protocoloLocal)
            registo.replace("\"Protocolo\"=\"cpTCP_IP\"", "\"Protocolo\"=\"cpLocal\"");
        definicoes_.EscreverUtilizador(registo);
    }

    std::optional<ServidorTeste> servidor_;
    std::unique_ptr<ProxyLocal> proxy_;
    DefinicoesTeste definicoes_;
    ConsolaComTempoLimite consola_;
};

TEST_P(PrazoPorChamada, CadaBaseAcabaNoPrazoNumaFronteiraEDizOQueEVerdade)
{
    const CasoPrazo& caso = GetParam();

    // The requests of one database's whole turn, counted on a run of its own.
    int pedidosDeUmaBase = 0;
    {
        const BasePayroll medida(VariantePayroll{}, *servidor_);
        definicoes_.EscreverUtilizador(
            RegistryPorTcp(medida.Caminho(), QStringLiteral("127.0.0.1/%1").arg(proxy_->Porta()), servidor_->password));
        proxy_->FalharNoPedido(0);
        qint64 ms = 0;
        ASSERT_EQ(consola_.Correr({QStringLiteral("--todas")}, ms).estado, 0);
        proxy_->EsperarSemLigacoes();
        pedidosDeUmaBase = proxy_->Pedidos();
    }
    ASSERT_GT(pedidosDeUmaBase, 10);

    std::vector<std::unique_ptr<BasePayroll>> bases;
    QStringList caminhos;
    Listar(bases, caminhos, caso.protocoloLocal);
    // The last request is the client's goodbye, which gets no answer; the
    // detach before it, the last COMMIT before that, the legacy rows' block
    // and the set's first COMMIT before that, and the set's rows.
    const int pedido = caso.ponto == Ponto::Ligacao        ? 1
                       : caso.ponto == Ponto::Autenticacao ? 2
                       : caso.ponto == Ponto::Script       ? pedidosDeUmaBase - 5
                       : caso.ponto == Ponto::UltimoCommit ? pedidosDeUmaBase - 2
                                                           : pedidosDeUmaBase - 1;
    proxy_->ParalisarNoPedido(pedido, caso.servidorParado);
    qint64 ms = 0;
    const SaidaConsola consola =
        consola_.Correr({QStringLiteral("--todas"), QStringLiteral("--paralelo"), QString::number(caso.paralelo),
                         QStringLiteral("--relatorio"), consola_.Relatorio()},
                        ms);
    ASSERT_TRUE(proxy_->Paralisou());
    std::printf("[ figures  ] %s: request %d of %d, run ended after %lld ms, status %d\n", caso.nome, pedido,
                pedidosDeUmaBase, static_cast<long long>(ms), consola.estado);
    // The proxy lets the stalled connection go: the server rolls back what
    // it holds uncommitted, and the databases can be read.
    proxy_.reset();

    const QJsonObject r = LerRelatorioJson(consola_.Relatorio());
    const QJsonArray registadas = r[QStringLiteral("bases")].toArray();
    ASSERT_EQ(registadas.size(), 3) << consola.saida.join(u'\n').toStdString();
    // The run costs one deadline, whatever the databases after the first;
    // a lost COMMIT answer one more, for the second look.
    // An attachment given up waits two seconds more for the call.
    const qint64 prazo = kTempoLimite * 1000 + kMargemMs + (caso.ponto == Ponto::Autenticacao ? 2000 : 0);
    EXPECT_LT(ms, (caso.ponto == Ponto::UltimoCommit ? 2 : 1) * prazo + 1000)
        << consola.saida.join(u'\n').toStdString();

    QStringList todasAsLinhas;
    int naoTentadas = 0;
    int semResposta = 0;
    for (qsizetype i = 0; i < registadas.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "database " << i);
        const QJsonObject base = registadas[i].toObject();
        const QStringList linhas = Textos(base[QStringLiteral("linhas")]);
        todasAsLinhas << linhas;
        const QString resultado = base[QStringLiteral("resultado")].toString();
        const Fronteira fronteira = Ler(*bases[static_cast<std::size_t>(i)]);
        ASSERT_NE(fronteira, Fronteira::Nenhuma);
        if (resultado == QStringLiteral("ignorada")) {
            // Never reached: the program ended before it.
            EXPECT_TRUE(linhas.isEmpty());
            EXPECT_EQ(fronteira, Fronteira::Intocada);
            continue;
        }
        // Each block opens with its database, whatever ended it.
        ASSERT_FALSE(linhas.isEmpty());
        EXPECT_EQ(linhas.first(), LinhaDaBase(caminhos[i]));
        const QString texto = linhas.join(u'\n');
        // A lost COMMIT answer costs a second look, within a second deadline.
        const bool perdida = texto.contains(QString::fromUtf8("perdeu-se à espera da resposta ao COMMIT"));
        EXPECT_LT(base[QStringLiteral("duracao_ms")].toDouble(),
                  perdida ? 2 * (kTempoLimite * 1000 + kMargemMs) : prazo);
        // Never a claim that the server rolls back what it may have
        // committed, and a success only where the set is complete.
        EXPECT_FALSE(texto.contains(QStringLiteral("desfaz"))) << texto.toStdString();
        if (resultado == QStringLiteral("atualizada")) {
            EXPECT_EQ(fronteira, Fronteira::Completa) << texto.toStdString();
        } else if (resultado == QStringLiteral("nao_tentada")) {
            ++naoTentadas;
            EXPECT_EQ(fronteira, Fronteira::Intocada);
            ASSERT_EQ(linhas.size(), 2) << texto.toStdString();
            EXPECT_TRUE(linhas[1].endsWith(QString::fromUtf8(" não respondeu nesta execução."))) << texto.toStdString();
        } else if (resultado == QStringLiteral("desconhecido")) {
            // Either side of the COMMIT, and the log says it is not known.
            EXPECT_TRUE(perdida) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("--verificar"))) << texto.toStdString();
        } else {
            EXPECT_EQ(resultado, QStringLiteral("falhou"));
            EXPECT_NE(fronteira, Fronteira::Completa) << texto.toStdString();
        }
        if (texto.contains(QString::fromUtf8(" não respondeu em 2 s; a ligação foi cortada.")))
            ++semResposta;
    }
    EXPECT_EQ(todasAsLinhas + Textos(r[QStringLiteral("linhas_gerais")]), consola.saida);
    if (caso.ponto == Ponto::Autenticacao) {
        // An attachment under way has no connection to cut: the program
        // gives it up and ends, as after a signal, with the record written.
        EXPECT_EQ(consola.estado, 3);
        EXPECT_TRUE(consola.erros.contains(QString::fromUtf8(" não respondeu em 2 s e a chamada em curso não terminou "
                                                             "depois de cortada a ligação; a execução terminou.")))
            << consola.erros.toStdString();
        EXPECT_EQ(registadas[0].toObject()[QStringLiteral("resultado")].toString(), QStringLiteral("falhou"));
    } else {
        EXPECT_NE(consola.estado, 3) << consola.erros.toStdString();
        // Some database met the silence and said so.
        EXPECT_GE(semResposta, 1) << todasAsLinhas.join(u'\n').toStdString();
    }
    if (caso.paralelo == 1 && caso.servidorParado) {
        EXPECT_EQ(naoTentadas, caso.naoTentadas) << todasAsLinhas.join(u'\n').toStdString();
    }
    if (caso.ponto == Ponto::UltimoCommit && !caso.servidorParado) {
        // The server is back for the second look: the truth is a success.
        EXPECT_TRUE(todasAsLinhas.join(u'\n').contains(QString::fromUtf8("a confirmação chegou ao servidor")))
            << todasAsLinhas.join(u'\n').toStdString();
    }
    if (HasFailure())
        std::printf("%s\n%s\n", consola.saida.join(u'\n').toUtf8().constData(), consola.erros.toUtf8().constData());
}

// A signal while the last COMMIT waits for an answer that never comes: the
// call is cut after the signal's five seconds, and the run ends as an
// interrupted one, but it does not claim the server rolls back what it may
// well have committed. The outcome is unknown, and --verificar is named.
TEST_F(PrazoPorChamada, UmSinalAEsperaDoUltimoCommitNaoDizQueOServidorDesfaz)
{
    const ConsolaComTempoLimite consola(15);
    int pedidosDeUmaBase = 0;
    {
        const BasePayroll medida(VariantePayroll{}, *servidor_);
        definicoes_.EscreverUtilizador(
            RegistryPorTcp(medida.Caminho(), QStringLiteral("127.0.0.1/%1").arg(proxy_->Porta()), servidor_->password));
        proxy_->FalharNoPedido(0);
        qint64 ms = 0;
        ASSERT_EQ(consola.Correr({QStringLiteral("--todas")}, ms).estado, 0);
        proxy_->EsperarSemLigacoes();
        pedidosDeUmaBase = proxy_->Pedidos();
    }
    std::vector<std::unique_ptr<BasePayroll>> bases;
    QStringList caminhos;
    Listar(bases, caminhos, false);
    proxy_->ParalisarNoPedido(pedidosDeUmaBase - 2, true);
    qint64 ms = 0;
    const SaidaConsola saida = consola.CorrerESinalizar(
        {QStringLiteral("--todas"), QStringLiteral("--relatorio"), consola.Relatorio()},
        [this] { return proxy_->Paralisou(); }, SIGTERM, ms);
    proxy_.reset();

    std::printf("[ figures  ] ended %lld ms after the signal\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 10000);
    EXPECT_EQ(saida.estado, 3) << saida.erros.toStdString();
    EXPECT_FALSE(saida.erros.contains(QStringLiteral("desfaz"))) << saida.erros.toStdString();
    EXPECT_TRUE(saida.erros.contains(
        QString::fromUtf8("não se sabe se a Base de Dados [%1] ficou atualizada").arg(caminhos[0])))
        << saida.erros.toStdString();
    EXPECT_TRUE(saida.erros.contains(QStringLiteral("--verificar"))) << saida.erros.toStdString();
    const QJsonArray registadas = LerRelatorioJson(consola.Relatorio())[QStringLiteral("bases")].toArray();
    ASSERT_EQ(registadas.size(), 3);
    EXPECT_EQ(Textos(registadas[0].toObject()[QStringLiteral("linhas")]).value(0), LinhaDaBase(caminhos[0]));
    EXPECT_EQ(registadas[1].toObject()[QStringLiteral("resultado")].toString(), QStringLiteral("ignorada"));
    // The COMMIT reached the server: whichever side of it, a boundary.
    const Fronteira fronteira = Ler(*bases[0]);
    EXPECT_TRUE(fronteira == Fronteira::Completa || fronteira == Fronteira::ProcedimentoEConjunto);
}

INSTANTIATE_TEST_SUITE_P(Pontos, PrazoPorChamada,
                         ::testing::Values(CasoPrazo{"NaLigacao", Ponto::Ligacao, true, 1, 2},
                                           CasoPrazo{"NaAutenticacao", Ponto::Autenticacao, true, 1, 0},
                                           CasoPrazo{"NoScript", Ponto::Script, true, 1, 2},
                                           CasoPrazo{"NoScriptPeloProtocoloLocal", Ponto::Script, true, 1, 2, true},
                                           CasoPrazo{"NoUltimoCommit", Ponto::UltimoCommit, true, 1, 2},
                                           CasoPrazo{"NoUltimoCommitComOServidorDeVolta", Ponto::UltimoCommit, false, 1,
                                                     0},
                                           CasoPrazo{"NoFecho", Ponto::Fecho, true, 1, 2},
                                           CasoPrazo{"NaLigacaoEmParalelo", Ponto::Ligacao, true, 4, 0},
                                           CasoPrazo{"NoScriptEmParalelo", Ponto::Script, false, 4, 0},
                                           CasoPrazo{"NoUltimoCommitEmParalelo", Ponto::UltimoCommit, false, 4, 0},
                                           CasoPrazo{"NoFechoEmParalelo", Ponto::Fecho, false, 4, 0}),
                         [](const testing::TestParamInfo<CasoPrazo>& info) { return std::string(info.param.nome); });

} // namespace
