#include "ArranqueDriver.h"
#include "db/IB_Session_FB21.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString PastaFalsa(const char* nome)
{
    return QDir::toNativeSeparators(QStringLiteral(CLIENTES_WINDOWS "/") + QString::fromLatin1(nome));
}

class VersaoDoCliente : public ::testing::TestWithParam<CasoVersao> {};

TEST_P(VersaoDoCliente, SoClientesAnterioresA21SaoRecusados)
{
    const QString biblioteca = PastaFalsa(GetParam().pasta) + QStringLiteral("\\FBClient.DLL");
    const auto mensagem = MensagemVersaoCliente(biblioteca, QStringLiteral("C:\\Tarvo\\"));
    if (GetParam().versaoRecusada == nullptr) {
        EXPECT_FALSE(mensagem.has_value()) << mensagem->toStdString();
    } else {
        ASSERT_TRUE(mensagem.has_value());
        EXPECT_EQ(mensagem->toUtf8(), MensagemEsperada(GetParam().versaoRecusada, "C:\\Tarvo\\").toUtf8());
    }
}

INSTANTIATE_TEST_SUITE_P(Clientes, VersaoDoCliente,
                         ::testing::Values(CasoVersao{"v2_0_7", "2.0.7.13318"}, CasoVersao{"v2_1_0", nullptr},
                                           CasoVersao{"v3_0_11", nullptr}, CasoVersao{"sem_versao", nullptr},
                                           CasoVersao{"ausente", nullptr}, CasoVersao{"x86_64", nullptr}),
                         [](const ::testing::TestParamInfo<CasoVersao>& info) { return std::string(info.param.pasta); });

// The product's key in the registry, written by the 32-bit regedit (as the
// 32-bit product does: HKLM\Software lands in Wow6432Node) from a UTF-16LE
// file, and deleted again when this ends.
class ChaveDoProduto {
public:
    ChaveDoProduto() { Importar(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\r\n"
                                               "\"Caminho\"=\"\"\r\n\"FBU\"=\"SYSDBA\"\r\n")); }
    ~ChaveDoProduto() { Apagar(); }
    ChaveDoProduto(const ChaveDoProduto&) = delete;
    ChaveDoProduto& operator=(const ChaveDoProduto&) = delete;

    static void Apagar() { Importar(QStringLiteral("[-HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ]\r\n")); }

private:
    static void Importar(const QString& corpo)
    {
        QTemporaryDir pasta;
        const QString ficheiro = pasta.filePath(QStringLiteral("produto.reg"));
        QFile saida(ficheiro);
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        const QString texto = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n") + corpo;
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
        ASSERT_EQ(saida.write(bytes), bytes.size());
        saida.close();
        QProcess regedit;
        regedit.start(QStringLiteral("regedit.exe"), {QStringLiteral("/S"), QDir::toNativeSeparators(ficheiro)});
        ASSERT_TRUE(regedit.waitForFinished(60000));
        ASSERT_EQ(regedit.exitCode(), 0);
    }
};

// The whole start-up in a process of its own, with the fake client's folder
// first in the PATH, where the system's search finds it.
Arranque Arrancar(const char* pastaCliente)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PATH"), PastaFalsa(pastaCliente) + u';' + ambiente.value(QStringLiteral("PATH")));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return CorrerDriver(ambiente);
}

const QString kTituloJanela = QString::fromUtf8("Atualização das Tabelas de IRS");

TEST(Arranque, UmClienteDemasiadoAntigoSoMostraACaixaDaVersaoComAPastaWindowsDoPrograma)
{
    const Arranque arranque = Arrancar("v2_0_7");
    const QString pastaPrograma =
        QDir::toNativeSeparators(QFileInfo(QStringLiteral(DRIVER_ARRANQUE)).absolutePath() + u'/');
    ASSERT_EQ(arranque.caixas.size(), 2) << arranque.caixas.join('|').toStdString();
    EXPECT_EQ(arranque.caixas[0], QStringLiteral("driver_arranque - Aviso"));
    EXPECT_EQ(arranque.caixas[1].toUtf8(), MensagemEsperada("2.0.7.13318", pastaPrograma).toUtf8());
    EXPECT_TRUE(arranque.janelas.isEmpty());
    EXPECT_EQ(arranque.saida, 1);
}

TEST(Arranque, AJanelaAbreComAsDefinicoesDoRegistoNaVistaDe32Bits)
{
    const ChaveDoProduto chave;
    const Arranque arranque = Arrancar("v3_0_11");
    EXPECT_EQ(arranque.janelas, QStringList{kTituloJanela});
    EXPECT_TRUE(arranque.caixas.isEmpty()) << arranque.caixas.join('|').toStdString();
    EXPECT_EQ(arranque.saida, 0);
}

TEST(Arranque, SemAChaveDoProdutoAJanelaAbreDepoisDaCaixaQueODiz)
{
    ChaveDoProduto::Apagar();
    const Arranque arranque = Arrancar("v3_0_11");
    EXPECT_EQ(arranque.janelas, QStringList{kTituloJanela});
    ASSERT_EQ(arranque.caixas.size(), 2) << arranque.caixas.join('|').toStdString();
    EXPECT_EQ(arranque.caixas[1], QString::fromUtf8("Chave do Registry [HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\"
                                                    "Módulos\\V\\BaseDados] não foi encontrada"));
    EXPECT_EQ(arranque.saida, 0);
}

} // namespace
