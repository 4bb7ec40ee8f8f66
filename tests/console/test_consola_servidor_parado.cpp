// A server that stops answering (SIGSTOP, as a hung machine or a frozen VM
// does) does not hold the end: after a termination signal the console ends
// within a few seconds with status 3, its message and its report, and once
// the server runs again the database stands at a COMMIT boundary.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "DefinicoesTeste.h"
#include "ImprimirQString.h"
#include "ProcessoConsola.h"
#include "ServidorParado.h"
#include "ServidorProprio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

const QString kConjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");

const char* NomeDoSinal(int sinal)
{
    return sinal == SIGTERM ? "SIGTERM" : sinal == SIGINT ? "SIGINT" : "SIGHUP";
}

class ServidorParado : public SobreServidorParado<::testing::Test> {};

TEST_P(ServidorParado, OSinalAcabaAConsolaEm10sComEstado3ERelatorio)
{
    const CasoParado& caso = GetParam();
    const ServidorProprio& proprio = *proprio_;
    const BasePayroll& base = *base_;
    DefinicoesTeste definicoes;
    definicoes.EscreverUtilizador(RegistryPorTcp(base.Caminho(), proprio.servidor.servidor, proprio.servidor.password));
    QTemporaryDir pasta;
    const QString relatorio = pasta.filePath(QStringLiteral("r.json"));

    QElapsedTimer desdeOSinal;
    bool enviado = false;
    const auto parar = [&](qint64 pid) {
        proprio.Parar();
        // The console's attachment is queued by the kernel, or its call
        // waits on the server: either way nothing answers it now.
        QThread::msleep(300);
        ::kill(static_cast<pid_t>(pid), caso.sinal);
        desdeOSinal.start();
        enviado = true;
    };
    if (!caso.aMeio)
        proprio.Parar();
    const SaidaConsola consola = CorrerConsola(
        {QStringLiteral("--todas"), QStringLiteral("--relatorio"), relatorio}, [&](qint64 pid, const QString& linha) {
            if (enviado || !caso.aMeio || linha != QStringLiteral("A introduzir nova Tabela de IRS 2026011"))
                return;
            // Once the first COMMIT is in: the legacy stretch is running.
            QElapsedTimer espera;
            espera.start();
            while (base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto) == 0 && espera.elapsed() < 30000)
                QThread::msleep(20);
            parar(pid);
        },
        {}, [&](qint64 pid) {
            if (!caso.aMeio && !enviado) {
                QThread::msleep(500);
                ::kill(static_cast<pid_t>(pid), caso.sinal);
                desdeOSinal.start();
                enviado = true;
            }
        });
    const qint64 ms = desdeOSinal.elapsed();
    proprio.Continuar();

    ASSERT_TRUE(enviado);
    std::printf("[ figures  ] %s: ended %lld ms after the signal\n", caso.nome, static_cast<long long>(ms));
    EXPECT_LT(ms, 10000);
    EXPECT_EQ(consola.estado, 3) << consola.erros.toStdString();
    const QString mensagem = QString::fromUtf8("Atualização interrompida: o servidor da Base de Dados [%1] não respondeu e a "
                                               "ligação foi cortada; o servidor desfaz o trabalho por confirmar.")
                                 .arg(base.Caminho());
    EXPECT_EQ(consola.erros, mensagem + u'\n');
    ASSERT_FALSE(consola.saida.isEmpty());
    EXPECT_EQ(consola.saida.last(), mensagem);

    QFile f(relatorio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject r = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(r[QStringLiteral("codigo_saida")].toInt(), 3);
    EXPECT_EQ(r[QStringLiteral("interrompida_por")].toString(), QString::fromLatin1(NomeDoSinal(caso.sinal)));
    const QJsonArray bases = r[QStringLiteral("bases")].toArray();
    ASSERT_EQ(bases.size(), 1);
    EXPECT_EQ(bases[0].toObject()[QStringLiteral("resultado")].toString(), QStringLiteral("falhou"));

    // Running again, the server finds the connection gone and rolls back:
    // untouched, or the set's header and brackets without the legacy rows.
    const qint64 conjunto = base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto);
    const qint64 legado = base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026"));
    if (caso.aMeio) {
        EXPECT_EQ(conjunto, 1);
        EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
    } else {
        EXPECT_EQ(conjunto, 0);
    }
    EXPECT_EQ(legado, 2);
}

INSTANTIATE_TEST_SUITE_P(Sinais, ServidorParado, ::testing::ValuesIn(kCasosParado), NomeDoCaso);

} // namespace
