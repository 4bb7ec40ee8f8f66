#include "update/EstadoInstalacao.h"
#include "update/ExecucaoAtualizacao.h"
#include "Gravadores.h"
#include "shell/Interrupcao.h"
#include "MontagemScripts.h"
#include "ProxyLocal.h"
#include "VistaTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <map>
#include <memory>

// One database's update run over TCP/IP through a proxy that fails at each
// of the client's requests in turn: the connection cut, or the server
// killed. After each, the database stands at a boundary of its commits, the
// run reports failure unless it is complete, and a second run completes it.
namespace {

// What the database holds, as its committed units go: the procedure (its
// own transaction), the set (the script's first COMMIT), the legacy rows
// (the second).
enum class Fronteira { Intocada, Procedimento, ProcedimentoEConjunto, Completa, Nenhuma };

const char* Nome(Fronteira f)
{
    switch (f) {
    case Fronteira::Intocada: return "intocada";
    case Fronteira::Procedimento: return "procedimento";
    case Fronteira::ProcedimentoEConjunto: return "procedimento e conjunto";
    case Fronteira::Completa: return "completa";
    case Fronteira::Nenhuma: break;
    }
    return "entre duas fronteiras";
}

Fronteira Ler(const BasePayroll& base)
{
    const bool procedimento =
        base.Inteiro(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'V_IRS2_DO_SEL' "
                                    "AND RDB$PROCEDURE_SOURCE CONTAINING 'EDB_NTQ$_ACESSDENIED'"))
        == 1;
    const qint64 cabecalhos = base.ContarLinhas(QStringLiteral("V_IRS2"));
    const qint64 escaloes = base.ContarLinhas(QStringLiteral("V_IRS2_EX"));
    const qint64 legado = base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026"));
    const qint64 legadoAntigo = base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("VL_MAXIMO_IRS = 888888.88"));
    const bool conjunto = cabecalhos == 1 && escaloes == 109;
    const bool semConjunto = cabecalhos == 0 && escaloes == 0;
    const bool legadoNovo = legado == 60 && legadoAntigo == 0;
    const bool legadoComoEra = legado == 2 && legadoAntigo == 2;
    if (!procedimento && semConjunto && legadoComoEra)
        return Fronteira::Intocada;
    if (procedimento && semConjunto && legadoComoEra)
        return Fronteira::Procedimento;
    if (procedimento && conjunto && legadoComoEra)
        return Fronteira::ProcedimentoEConjunto;
    if (procedimento && conjunto && legadoNovo)
        return Fronteira::Completa;
    return Fronteira::Nenhuma;
}

int Porta(const QString& servidor)
{
    return servidor.section(QLatin1Char('/'), 1).toInt();
}

// A server of the test's own, which it may kill and bring back.
class ServidorPrivado {
public:
    ServidorPrivado()
    {
        const QString saida = Script(QStringLiteral("start"));
        for (const QString& linha : saida.split(QLatin1Char('\n'))) {
            const QString valor = linha.section(QLatin1Char('='), 1);
            if (linha.startsWith(QStringLiteral("export FB_TESTE_SERVIDOR=")))
                servidor.servidor = valor;
            else if (linha.startsWith(QStringLiteral("export FB_TESTE_PASSWORD=")))
                servidor.password = valor.toLatin1();
            else if (linha.startsWith(QStringLiteral("export FB_TESTE_PASTA=")))
                servidor.pasta = valor;
        }
    }
    ~ServidorPrivado() { Script(QStringLiteral("stop")); }

    // Kills the server and waits until it is gone (or a zombie no one has
    // reaped yet), so the client meets a dead server, not a dying one.
    void Matar() const
    {
        QFile ficheiro(pasta_.filePath(QStringLiteral("firebird.pid")));
        if (!ficheiro.open(QIODevice::ReadOnly))
            return;
        const QByteArray pid = ficheiro.readAll().trimmed();
        ::kill(static_cast<pid_t>(pid.toLongLong()), SIGKILL);
        for (int espera = 0; espera < 500; ++espera) {
            QFile estado(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
            if (!estado.open(QIODevice::ReadOnly) || estado.readAll().contains(") Z "))
                return;
            QThread::msleep(10);
        }
    }
    // Back up, and attaching again: the first attachments after a kill may
    // be refused for a moment while the engine recovers.
    void Retomar(const BasePayroll& base) const
    {
        Script(QStringLiteral("resume"));
        for (int tentativa = 0; tentativa < 50; ++tentativa) {
            try {
                base.Inteiro(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
                return;
            } catch (const Erro&) {
                QThread::msleep(100);
            }
        }
    }

    ServidorTeste servidor;

private:
    QString Script(const QString& accao) const
    {
        QProcess processo;
        processo.start(QStringLiteral(SCRIPT_SERVIDOR_TESTE), {accao, pasta_.path()});
        processo.waitForFinished(60000);
        return QString::fromLocal8Bit(processo.readAllStandardOutput());
    }

    QTemporaryDir pasta_;
};

struct Coluna {
    const char* nome;
    bool matarServidor;
};

void PrintTo(const Coluna& coluna, std::ostream* os)
{
    *os << coluna.nome;
}

class FalhaEmCadaPedido : public testing::TestWithParam<Coluna> {};

// The run of one database through the proxy: true when it ended in the
// information box of success.
bool Correr(const BasePayroll& base, ProxyLocal& proxy)
{
    Gravadores g;
    VistaTeste vista;
    vista.caminhos << base.Caminho();
    vista.texto = base.Caminho();
    vista.indice = 0;
    Ligacao IBConn;
    base.Configurar(IBConn);
    IBConn.Parametros().servidor = QStringLiteral("127.0.0.1/%1").arg(proxy.Porta());
    Consulta qryGeral{IBConn, IBConn.TransacaoPadrao()};
    const PedidoInterrupcao interrupcao;
    ComponentesAtualizacao componentes{IBConn, qryGeral, QStringLiteral("suporte@exemplo.pt"), interrupcao, g.destino};
    try {
        vista.Aplicar(componentes);
    } catch (const Erro& erro) {
        ADD_FAILURE() << "the run raised: " << erro.mensagem().toStdString();
    }
    // The connection is closed by now (the run closes it after the
    // database), so the proxy is done with it too.
    proxy.EsperarSemLigacoes();
    return !g.caixas.caixas.empty() && g.caixas.caixas.back().tipo == 'I';
}

TEST_P(FalhaEmCadaPedido, DeixaABaseNumaFronteiraEASegundaCorridaCompleta)
{
    // A server of the case's own, in both columns: the shared one serves
    // the other suites, undisturbed by a few hundred cut connections.
    if (!ServidorTeste::DoAmbiente())
        GTEST_SKIP() << MotivoSemServidor;
    const Coluna& coluna = GetParam();
    const ServidorPrivado privado;
    ASSERT_FALSE(privado.servidor.servidor.isEmpty()) << "the private test server did not start";
    const ServidorTeste& servidor = privado.servidor;
    ProxyLocal proxy(Porta(servidor.servidor));

    int pedidos = 0;
    {
        const BasePayroll base(VariantePayroll{}, servidor);
        proxy.FalharNoPedido(0);
        ASSERT_TRUE(Correr(base, proxy));
        pedidos = proxy.Pedidos();
        ASSERT_EQ(Ler(base), Fronteira::Completa);
    }
    ASSERT_GT(pedidos, 10);

    std::map<Fronteira, int> vistas;
    for (int n = 1; n <= pedidos; ++n) {
        SCOPED_TRACE(testing::Message() << "failing at request " << n << " of " << pedidos);
        const BasePayroll base(VariantePayroll{}, servidor);
        const bool matar = coluna.matarServidor;
        proxy.FalharNoPedido(n, [&privado, matar] {
            if (matar)
                privado.Matar();
        });
        const bool sucesso = Correr(base, proxy);
        if (!proxy.Falhou()) {
            // A run may take fewer requests than the one counted (the
            // client need not wait for its detach's answer): this one
            // ended before the n-th, and complete.
            ASSERT_GT(n, pedidos - 5);
            EXPECT_TRUE(sucesso);
            EXPECT_EQ(Ler(base), Fronteira::Completa);
            // Past the last commit only the detach is left: the complete
            // database may be met here and never after a failure.
            ++vistas[Fronteira::Completa];
            continue;
        }
        if (matar)
            privado.Retomar(base);

        const Fronteira depois = Ler(base);
        ++vistas[depois];
        ASSERT_NE(depois, Fronteira::Nenhuma);
        if (depois != Fronteira::Completa) {
            EXPECT_FALSE(sucesso) << Nome(depois);
        }

        proxy.FalharNoPedido(0);
        Correr(base, proxy);
        ASSERT_EQ(Ler(base), Fronteira::Completa) << "after " << Nome(depois);
    }
    // Every boundary was met on the way.
    EXPECT_EQ(vistas.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Colunas, FalhaEmCadaPedido,
                         testing::Values(Coluna{"ligacao_cortada", false}, Coluna{"servidor_morto", true}),
                         [](const testing::TestParamInfo<Coluna>& info) { return std::string(info.param.nome); });

} // namespace
