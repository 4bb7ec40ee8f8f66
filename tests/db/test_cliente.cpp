#include "Auxiliares.h"
#include "platform/NomesCliente.h"

namespace {

// The connection to the fixture's database, through the client library of
// that name instead of the tests' own.
void ConfigurarComCliente(const BasePayroll& base, Ligacao& ligacao, const QString& nome)
{
    base.Configurar(ligacao);
    ligacao.Parametros().bibliotecaCliente = nome;
}

QString MensagemAoAbrir(Ligacao& ligacao)
{
    try {
        ligacao.Abrir();
    } catch (const ErroBD& erro) {
        ADD_FAILURE() << "the client's error, not the layer's: " << erro.what();
    } catch (const Erro& erro) {
        EXPECT_FALSE(ligacao.Aberta());
        return erro.mensagem();
    }
    ADD_FAILURE() << "opened without a client";
    return QString();
}

QString MensagemAoAbrir(const BasePayroll& base, const QString& nome)
{
    Ligacao ligacao;
    ConfigurarComCliente(base, ligacao, nome);
    return MensagemAoAbrir(ligacao);
}

} // namespace

TEST(ClienteFirebird, BibliotecaAusenteFalhaNaPrimeiraLigacao)
{
    BasePayroll base;
    Ligacao ligacao; // nothing is loaded before the first open
    ConfigurarComCliente(base, ligacao, QStringLiteral("libcliente-que-nao-existe.so.7"));
    const QString mensagem = MensagemAoAbrir(ligacao);
    EXPECT_TRUE(mensagem.contains(QStringLiteral("libcliente-que-nao-existe.so.7"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("carregar"))) << mensagem.toStdString();
}

TEST(ClienteFirebird, FuncaoAusenteENomeada)
{
    BasePayroll base;
#ifdef _WIN32
    const QString outra = QStringLiteral("version.dll");
#else
    const QString outra = QStringLiteral("libz.so.1");
#endif
    const QString mensagem = MensagemAoAbrir(base, outra);
    EXPECT_TRUE(mensagem.contains(QStringLiteral("isc_attach_database"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(outra)) << mensagem.toStdString();
}

TEST(ClienteFirebird, OClienteCertoDepoisDeUmAusente)
{
    BasePayroll base;
    MensagemAoAbrir(base, QStringLiteral("libcliente-que-nao-existe.so.7"));
    Ligacao ligacao;
    base.Configurar(ligacao);
    ligacao.Abrir();
    EXPECT_TRUE(ligacao.Aberta());
}

// A connection that start-up never named a client for loads the layer's own
// default, the legacy client, which no site has any more.
TEST(ClienteFirebird, SemNomeCarregaOClienteLegado)
{
    BasePayroll base;
    Ligacao ligacao;
    ligacao.DefinirPath(base.Caminho());
    const QString mensagem = MensagemAoAbrir(ligacao);
    EXPECT_TRUE(mensagem.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(NomeClienteLegado()))))
        << mensagem.toStdString();
}

// Each connection loads the client it was given: one that names a missing
// library fails beside one open through the tests' client, before and after.
TEST(ClienteFirebird, CadaLigacaoComOSeuCliente)
{
    BasePayroll base;
    Ligacao certa;
    base.Configurar(certa);
    certa.Abrir();
    const QString mensagem = MensagemAoAbrir(base, QStringLiteral("libcliente-que-nao-existe.so.7"));
    EXPECT_TRUE(mensagem.contains(QStringLiteral("libcliente-que-nao-existe.so.7"))) << mensagem.toStdString();
    EXPECT_TRUE(certa.Viva());

    Ligacao outra;
    base.Configurar(outra);
    outra.Abrir();
    EXPECT_EQ(OutrasLigacoes(base), 2);
}
