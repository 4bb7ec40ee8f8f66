#include "ArranqueDriver.h"
#include "db/IB_Session_FB21.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fake clients' folders, by version: each holds a libfbclient.so.2.
QString PastaFalsa(const char* nome)
{
    return QStringLiteral(PASTA_CLIENTES_FALSOS "/") + QString::fromLatin1(nome);
}

class VersaoDoCliente : public ::testing::TestWithParam<CasoVersao> {};

TEST_P(VersaoDoCliente, SoClientesAnterioresA21SaoRecusados)
{
    const QString biblioteca = PastaFalsa(GetParam().pasta) + QStringLiteral("/libfbclient.so.2");
    const auto mensagem = MensagemVersaoCliente(biblioteca, QStringLiteral("/opt/tarvo/"));
    if (GetParam().versaoRecusada == nullptr) {
        EXPECT_FALSE(mensagem.has_value()) << mensagem->toStdString();
    } else {
        ASSERT_TRUE(mensagem.has_value());
        EXPECT_EQ(mensagem->toUtf8(), MensagemEsperada(GetParam().versaoRecusada, "/opt/tarvo/").toUtf8());
    }
}

INSTANTIATE_TEST_SUITE_P(Clientes, VersaoDoCliente,
                         ::testing::Values(CasoVersao{"v1_5_6", "1.5.6.5026"}, CasoVersao{"v2_0_7", "2.0.7.13318"},
                                           CasoVersao{"v2_1_0", nullptr}, CasoVersao{"v2_5_9", nullptr},
                                           CasoVersao{"v3_0_0", nullptr}, CasoVersao{"ilegivel", nullptr},
                                           CasoVersao{"sem_versao", nullptr}, CasoVersao{"ausente", nullptr}),
                         [](const ::testing::TestParamInfo<CasoVersao>& info) { return std::string(info.param.pasta); });

TEST(VersaoDoCliente, OClienteDaMaquinaPassa)
{
    EXPECT_FALSE(MensagemVersaoCliente(QStringLiteral("libfbclient.so.2"), QStringLiteral("/x/")).has_value());
}

// The whole start-up in a process of its own, with the client search
// pointed at the given folder.
Arranque Arrancar(const QString& pastaCliente)
{
    QTemporaryDir definicoes;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    if (!pastaCliente.isEmpty())
        ambiente.insert(QStringLiteral("LD_LIBRARY_PATH"), pastaCliente);
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), definicoes.path() + QStringLiteral("/utilizador"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_DIRS"), definicoes.path() + QStringLiteral("/maquina"));
    return CorrerDriver(ambiente);
}

TEST(Arranque, UmClienteAntigoDemaisMostraSoACaixaDaVersaoEAJanelaNuncaAparece)
{
    const Arranque arranque = Arrancar(PastaFalsa("v2_0_7"));
    const QString pastaPrograma = QFileInfo(QStringLiteral(DRIVER_ARRANQUE)).absolutePath() + QStringLiteral("/");
    ASSERT_EQ(arranque.caixas.size(), 2) << arranque.caixas.join('|').toStdString();
    EXPECT_EQ(arranque.caixas[0], QStringLiteral("driver_arranque - Aviso"));
    EXPECT_EQ(arranque.caixas[1].toUtf8(), MensagemEsperada("2.0.7.13318", pastaPrograma).toUtf8());
    EXPECT_TRUE(arranque.janelas.isEmpty());
    EXPECT_EQ(arranque.saida, 1);
}

TEST(Arranque, UmClienteAtualOuAusenteAbreAJanelaComOTituloTarvo)
{
    for (const QString& pasta : {QString(), PastaFalsa("v2_1_0"), PastaFalsa("ausente"), PastaFalsa("ilegivel")}) {
        const Arranque arranque = Arrancar(pasta);
        EXPECT_EQ(arranque.janelas, QStringList{QString::fromUtf8("Atualização das Tabelas de IRS")})
            << pasta.toStdString();
        for (qsizetype i = 0; i < arranque.caixas.size(); i += 2)
            EXPECT_FALSE(arranque.caixas[i + 1].contains(QStringLiteral("fbclient.dll"))) << pasta.toStdString();
        EXPECT_EQ(arranque.saida, 0) << pasta.toStdString();
    }
}

} // namespace
