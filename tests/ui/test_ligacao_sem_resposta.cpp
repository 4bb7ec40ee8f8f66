#include "CaixaAberta.h"
#include "shell/CaixasQt.h"
#include "settings/DefinicoesFerramenta.h"
#include "DefinicoesTeste.h"
#include "db/Ligacao.h"
#include "db/NomeCliente.h"
#include "platform/NomesCliente.h"
#include "PortaLocal.h"
#include "ui/TfrmMain.h"
#include "shell/TituloAplicacao.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Servers on 127.0.0.1 that never answer. One completes the connection into
// a queue that nothing accepts, so the client's first packet gets no reply
// (the client's own limit ends the wait); the other drops the SYNs, as a
// firewall or a host that is down does, which leaves the system's connect
// waiting for minutes unless the tool gives up at its limit.
struct CasoServidor {
    const char* nome;
    PortaLocal::Comportamento comportamento;
    const char* texto; // the box's, when it is the tool's; nullptr: the client's own
};

void PrintTo(const CasoServidor& caso, std::ostream* os)
{
    *os << caso.nome;
}

class LigacaoSemResposta : public ::testing::TestWithParam<CasoServidor> {};

constexpr int kTempoLimite = 2;

// The window opens connecting to the one listed database, on a server that
// never answers: the attempt fails within the tool's time limit, and the
// window's event loop keeps turning all the while.
TEST_P(LigacaoSemResposta, FalhaDentroDoTempoLimiteComAJanelaViva)
{
    DefinirTituloAplicacao(QStringLiteral("Tarvo"));
    QTemporaryDir pasta;
    QFile ini(pasta.filePath(QStringLiteral("atualizar-irs.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Ligacao]\r\nTempoLimite=%1\r\n").arg(kTempoLimite).toLatin1());
    ini.close();

    const PortaLocal mudo(GetParam().comportamento);
    DefinicoesTeste definicoes;
    definicoes.EscreverUtilizador(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                                 "[HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\r\n"
                                                 "\"Caminho\"=\"/bases/empresa.fdb\"\r\n\"FBU\"=\"SYSDBA\"\r\n"
                                                 "\"Servidor\"=\"%1\"\r\n\"Protocolo\"=\"cpTCP_IP\"\r\n")
                                      .arg(QStringLiteral("127.0.0.1/%1").arg(mudo.Porta()))
                                      .toUtf8());

    CaixasQt caixasQt;
    int voltas = 0;
    QTimer contador;
    QObject::connect(&contador, &QTimer::timeout, [&voltas] { ++voltas; });
    contador.start(10);
    QElapsedTimer relogio;
    int voltasAteACaixa = -1;
    qint64 msAteACaixa = -1;
    RespondedorCaixas respondedor({[&](QMessageBox& caixa) {
        voltasAteACaixa = voltas;
        msAteACaixa = relogio.elapsed();
        caixa.done(0);
    }});

    relogio.start();
    TfrmMain janela({NomeClienteFirebird(), DefinicoesFerramenta::DoFicheiro(ini.fileName()), caixasQt});
    ASSERT_TRUE(QTest::qWaitFor([&janela] { return !janela.EmLigacao(); }, (kTempoLimite + 10) * 1000));

    ASSERT_EQ(respondedor.vistas().size(), 1u);
    EXPECT_EQ(respondedor.vistas()[0].titulo, QStringLiteral("Tarvo - Aviso")) << respondedor.vistas()[0].texto.toStdString();
    if (GetParam().texto) {
        EXPECT_EQ(respondedor.vistas()[0].texto, QString::fromUtf8(GetParam().texto));
    }
    EXPECT_FALSE(janela.Conexao().Aberta());
    // Not refused at once: it waited for the limit, and no longer.
    EXPECT_GE(msAteACaixa, (kTempoLimite - 1) * 1000);
    EXPECT_LE(msAteACaixa, (kTempoLimite + 4) * 1000);
    // A turn every 10 ms when idle; a loaded machine gives fewer.
    EXPECT_GE(voltasAteACaixa, 20) << msAteACaixa << " ms";
}

INSTANTIATE_TEST_SUITE_P(Servidores, LigacaoSemResposta,
                         ::testing::Values(CasoServidor{"NaoResponde", PortaLocal::Comportamento::Aceita, nullptr},
                                           CasoServidor{"IgnoraSyn", PortaLocal::Comportamento::IgnoraSyn,
                                                        "Unable to complete network request to host \"127.0.0.1\".\r\n"
                                                        "Failed to establish a connection."}),
                         [](const ::testing::TestParamInfo<CasoServidor>& info) { return std::string(info.param.nome); });

} // namespace
