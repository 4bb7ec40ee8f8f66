/*
 * Tests how the server's machine and service are read from a connection string or from the
 * connection's settings, and that an attempt to attach gives up at its time limit. The first two
 * tests are tables of cases and open no connection. The last one attaches to a port of this
 * machine that PortaLocal makes refuse or stay silent, and compares the two errors and the time
 * taken. AbrirNaPorta carries out one attempt and hands back the error and the elapsed
 * milliseconds.
 */
#include "BasePayroll.h"
#include "db/ErroBD.h"
#include "db/Ligacao.h"
#include "platform/NomesCliente.h"
#include "PortaLocal.h"
#include "db/ServidorRemoto.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

TEST(ServidorRemoto, LidoDaLigacaoComoOClienteOLe)
{
    // The text before the separating colon is the server, and a slash in it parts machine from
    // service: srv/3051:/bases/emp1.fdb gives srv and 3051. With no service, or an empty one as in
    // srv/:, the service is gds_db. Brackets keep the colons of an IPv6 address from being taken
    // for the separator and are dropped from the name.
    const std::pair<QString, std::optional<ServidorRemoto>> casos[] = {
        {QStringLiteral("srv:C:\\Dados\\Emp1.fdb"), ServidorRemoto{QStringLiteral("srv"), QStringLiteral("gds_db")}},
        {QStringLiteral("srv/3051:/bases/emp1.fdb"), ServidorRemoto{QStringLiteral("srv"), QStringLiteral("3051")}},
        {QStringLiteral("10.0.0.7/fb_3:emp1"), ServidorRemoto{QStringLiteral("10.0.0.7"), QStringLiteral("fb_3")}},
        {QStringLiteral("srv/:/bases/emp1.fdb"), ServidorRemoto{QStringLiteral("srv"), QStringLiteral("gds_db")}},
        {QStringLiteral("[fe80::1]:/bases/emp1.fdb"), ServidorRemoto{QStringLiteral("fe80::1"), QStringLiteral("gds_db")}},
        {QStringLiteral("[::1]/3051:C:\\x.fdb"), ServidorRemoto{QStringLiteral("::1"), QStringLiteral("3051")}},
        // Local to the client: no server, no path, an unclosed bracket, a URL.
        {QStringLiteral(":/bases/emp1.fdb"), std::nullopt},
        {QStringLiteral("/bases/emp1.fdb"), std::nullopt},
        {QStringLiteral("srv:"), std::nullopt},
        {QStringLiteral("[::1:/bases/emp1.fdb"), std::nullopt},
        {QStringLiteral("/3051:/bases/emp1.fdb"), std::nullopt},
        {QStringLiteral("inet://srv/bases/emp1.fdb"), std::nullopt},
    // A drive letter for the Windows client, a server's name for the Linux one.
#ifdef _WIN32
        {QStringLiteral("C:\\Dados\\Emp1.fdb"), std::nullopt},
#else
        {QStringLiteral("C:\\Dados\\Emp1.fdb"), ServidorRemoto{QStringLiteral("C"), QStringLiteral("gds_db")}},
#endif
    };
    for (const auto& [baseDados, esperado] : casos) {
        const std::optional<ServidorRemoto> servidor = ServidorRemotoDe(baseDados);
        EXPECT_EQ(servidor.has_value(), esperado.has_value()) << baseDados.toStdString();
        // A mismatch above does not stop the test, so both sides are checked before they are read.
        if (servidor && esperado) {
            EXPECT_EQ(*servidor, *esperado) << baseDados.toStdString() << " -> " << servidor->maquina.toStdString()
                                            << " / " << servidor->servico.toStdString();
        }
    }
}

// The server comes from the settings as they are, never from the string
// that joins it to the path; with the local protocol from the path alone.
TEST(ServidorRemoto, OServidorDaLigacaoPeloProtocolo)
{
    struct Caso {
        Protocolo protocolo;
        QString servidor;
        QString path;
        std::optional<ServidorRemoto> esperado;
    };
    // With cpTCP_IP a path that itself looks like outro/3052:/bases/emp1.fdb still gives srv,
    // while cpLocal passes over servidor and finds outro and 3052 in that same path. An empty
    // server or an empty path under TCP/IP gives none, and so do cpNetBEUI and cpNovell.
    const Caso casos[] = {
        {Protocolo::cpTCP_IP, QStringLiteral("srv/3051"), QStringLiteral("C:\\Dados\\Emp1.fdb"),
         ServidorRemoto{QStringLiteral("srv"), QStringLiteral("3051")}},
        {Protocolo::cpTCP_IP, QStringLiteral("[::1]"), QStringLiteral("/bases/emp1.fdb"),
         ServidorRemoto{QStringLiteral("::1"), QStringLiteral("gds_db")}},
        {Protocolo::cpTCP_IP, QStringLiteral("srv"), QStringLiteral("outro/3052:/bases/emp1.fdb"),
         ServidorRemoto{QStringLiteral("srv"), QStringLiteral("gds_db")}},
        {Protocolo::cpTCP_IP, QString(), QStringLiteral("/bases/emp1.fdb"), std::nullopt},
        {Protocolo::cpTCP_IP, QStringLiteral("srv"), QString(), std::nullopt},
        {Protocolo::cpLocal, QStringLiteral("srv"), QStringLiteral("/bases/emp1.fdb"), std::nullopt},
        {Protocolo::cpLocal, QStringLiteral("srv"), QStringLiteral("outro/3052:/bases/emp1.fdb"),
         ServidorRemoto{QStringLiteral("outro"), QStringLiteral("3052")}},
        {Protocolo::cpNetBEUI, QStringLiteral("srv"), QStringLiteral("C:\\Dados\\Emp1.fdb"), std::nullopt},
        {Protocolo::cpNovell, QStringLiteral("srv"), QStringLiteral("C:\\Dados\\Emp1.fdb"), std::nullopt},
    };
    for (const Caso& caso : casos) {
        ParametrosLigacao parametros;
        parametros.protocolo = caso.protocolo;
        parametros.servidor = caso.servidor;
        const std::optional<ServidorRemoto> servidor = ServidorRemotoDaLigacao(parametros, caso.path);
        EXPECT_EQ(servidor, caso.esperado) << static_cast<int>(caso.protocolo) << " " << caso.servidor.toStdString()
                                           << " " << caso.path.toStdString();
    }
}

namespace {

// In seconds; the bounds on the measured time are worked out from it.
constexpr int kTempoLimite = 2;

struct Tentativa {
    // Empty when Abrir raised no ErroBD, so a test must check it before reading it.
    std::optional<ErroBD> erro;
    qint64 ms = 0;
};

// The two ways a site lists a database on a server: the server in its own
// setting, or "host/port:path" with the local protocol.
enum class Forma { TcpComServidor, LocalComServidorNoCaminho };

// Attaches to a port of 127.0.0.1, with the tool's limit.
Tentativa AbrirNaPorta(const PortaLocal& porta, const Forma forma)
{
    Ligacao ligacao;
    ParametrosLigacao& p = ligacao.Parametros();
    p.bibliotecaCliente = ClienteDosTestes();
    p.utilizador = QStringLiteral("SYSDBA");
    p.password = QByteArrayLiteral("masterkey");
    // The host/port form serves both settings: whole as servidor, or put before a colon and the
    // path.
    const QString servidor = QStringLiteral("127.0.0.1/%1").arg(porta.Porta());
    p.tempoLimiteSegundos = kTempoLimite;
    if (forma == Forma::TcpComServidor) {
        p.protocolo = Protocolo::cpTCP_IP;
        p.servidor = servidor;
        ligacao.DefinirPath(QStringLiteral("/bases/empresa.fdb"));
    } else {
        p.protocolo = Protocolo::cpLocal;
        ligacao.DefinirPath(servidor + QStringLiteral(":/bases/empresa.fdb"));
    }
    Tentativa tentativa;
    QElapsedTimer relogio;
    relogio.start();
    try {
        ligacao.Abrir();
    } catch (const ErroBD& erro) {
        tentativa.erro = erro;
    }
    tentativa.ms = relogio.elapsed();
    // Runs after a failed attempt as well: an error must not leave the connection marked open.
    EXPECT_FALSE(ligacao.Aberta());
    return tentativa;
}

} // namespace

// SYNs that get no answer leave the system's connect waiting for minutes;
// the attempt fails at the tool's limit instead, with the very error the
// client gives for a server that refuses; in either form of the setting.
TEST(ServidorRemoto, QueNaoRespondeAoSynFalhaNoTempoLimiteComOErroDoCliente)
{
    for (const Forma forma : {Forma::TcpComServidor, Forma::LocalComServidorNoCaminho}) {
        SCOPED_TRACE(forma == Forma::TcpComServidor ? "TCP/IP with Servidor" : "local protocol, host/port:path");
        // The temporary PortaLocal lives until the call returns, so the port keeps its behaviour
        // for the whole attempt.
        const Tentativa recusada = AbrirNaPorta(PortaLocal(PortaLocal::Comportamento::Recusa), forma);
        const Tentativa semResposta = AbrirNaPorta(PortaLocal(PortaLocal::Comportamento::IgnoraSyn), forma);

        ASSERT_TRUE(recusada.erro.has_value());
        ASSERT_TRUE(semResposta.erro.has_value());
        EXPECT_EQ(semResposta.erro->mensagem(), recusada.erro->mensagem());
        // The fixed text guards against both attempts failing alike for some other reason.
        EXPECT_EQ(semResposta.erro->mensagem(), QStringLiteral("Unable to complete network request to host \"127.0.0.1\".\r\n"
                                                               "Failed to establish a connection."));
        EXPECT_EQ(semResposta.erro->sqlcode(), recusada.erro->sqlcode());
        EXPECT_EQ(semResposta.erro->sqlstate(), recusada.erro->sqlstate());
        // For 2 seconds the bounds are 1990 and 12000 ms, which leaves a margin for timer rounding
        // below and for a slow machine above.
        EXPECT_GE(semResposta.ms, kTempoLimite * 1000 - 10);
        EXPECT_LE(semResposta.ms, (kTempoLimite + 10) * 1000);
    }
}
