/*
 * Checks a login to a real server over TCP/IP: the address used, the error for a wrong password
 * and the role a user gets. The fixture reads the server from the environment and creates a
 * payroll database on it, and the tests then open a Ligacao with the settings from base. With no
 * server in the environment SetUp skips, so the test bodies can use servidor and base without
 * testing them.
 */
#include "Auxiliares.h"
#include "db/LigarBaseDados.h"

namespace {

class ServidorTesteBD : public ::testing::Test {
protected:
    void SetUp() override
    {
        servidor = ServidorTeste::DoAmbiente();
        if (!servidor)
            GTEST_SKIP() << MotivoSemServidor;
        base.emplace(VariantePayroll{}, *servidor);
    }

    // A user of the test server's own, (re)created with this password.
    void CriarUtilizador(const QString& nome, const QString& password)
    {
        // Server users outlive the test database, so CREATE OR ALTER lets a second run start from
        // the same password. The name goes in unquoted and the password between single quotes, so
        // neither may hold a quote.
        base->Executar(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2'").arg(nome, password));
    }

    QString PapelAoEntrar(const QString& utilizador, const QByteArray& password)
    {
        Ligacao ligacao;
        // Configurar goes first, so that the user, password and role set after it are the ones the
        // attachment uses.
        base->Configurar(ligacao);
        ligacao.Parametros().utilizador = utilizador;
        ligacao.Parametros().password = password;
        ligacao.Parametros().papel = QStringLiteral("TARVO");
        ligacao.Abrir();
        Consulta consulta(ligacao, ligacao.TransacaoPadrao());
        consulta.DefinirSQL(QStringLiteral("SELECT CURRENT_ROLE FROM RDB$DATABASE"));
        consulta.Abrir();
        return consulta.Texto(0).trimmed();
    }

    std::optional<ServidorTeste> servidor;
    std::optional<BasePayroll> base;
};

} // namespace

TEST_F(ServidorTesteBD, TcpIpLigaPeloServidorEPeloCaminho)
{
    Ligacao ligacao;
    base->Configurar(ligacao);
    EXPECT_EQ(ligacao.TextoBaseDados(), servidor->servidor + QLatin1Char(':') + base->Caminho());
    LigarBaseDados(ligacao, base->Caminho());
    Consulta consulta(ligacao, ligacao.TransacaoPadrao());
    consulta.DefinirSQL(QStringLiteral(
        "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    consulta.Abrir();
    // The server reports TCPv4 or TCPv6 here, so the test looks at the beginning only.
    EXPECT_TRUE(consulta.Texto(0).startsWith(QStringLiteral("TCP"))) << consulta.Texto(0).toStdString();
    consulta.Fechar();

    // Opening again through the same Ligacao must replace the first attachment, not add one: the
    // count stays at 1.
    LigarBaseDados(ligacao, base->Caminho());
    EXPECT_EQ(OutrasLigacoes(*base), 1);
}

TEST_F(ServidorTesteBD, PasswordErradaDaAMensagemDoClienteSemAPassword)
{
    Ligacao ligacao;
    base->Configurar(ligacao);
    const QByteArray errada = QByteArrayLiteral("Errada-7319");
    ligacao.Parametros().password = errada;
    try {
        ligacao.Abrir();
        FAIL() << "logged in with a wrong password";
    } catch (const ErroBD& erro) {
        EXPECT_TRUE(erro.mensagem().contains(QStringLiteral("password"))) << erro.what();
        EXPECT_FALSE(erro.mensagem().contains(QString::fromLatin1(errada)));
        EXPECT_FALSE(erro.mensagem().contains(QString::fromLatin1(servidor->password)));
        EXPECT_EQ(erro.sqlstate(), QStringLiteral("28000"));
    }
    EXPECT_FALSE(ligacao.Aberta());
}

// A role that is not granted to the user is ignored by the server: the
// attachment succeeds without it.
TEST_F(ServidorTesteBD, PapelTarvoSoQuandoConcedido)
{
    CriarUtilizador(QStringLiteral("TESTE_COM_PAPEL"), QStringLiteral("com-papel"));
    CriarUtilizador(QStringLiteral("TESTE_SEM_PAPEL"), QStringLiteral("sem-papel"));
    EXPECT_EQ(PapelAoEntrar(QStringLiteral("TESTE_COM_PAPEL"), QByteArrayLiteral("com-papel")), QStringLiteral("TARVO"));
    EXPECT_EQ(PapelAoEntrar(QStringLiteral("TESTE_SEM_PAPEL"), QByteArrayLiteral("sem-papel")), QStringLiteral("NONE"));
}
