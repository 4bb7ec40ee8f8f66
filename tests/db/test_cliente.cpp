#include "Auxiliares.h"
#include "db/NomeCliente.h"

namespace {

// Points the layer at another client library for one test.
class ClienteTrocado {
public:
    explicit ClienteTrocado(const QString& nome) : anterior_(NomeBibliotecaCliente()) { DefinirNomeBibliotecaCliente(nome); }
    ~ClienteTrocado() { DefinirNomeBibliotecaCliente(anterior_); }
    ClienteTrocado(const ClienteTrocado&) = delete;
    ClienteTrocado& operator=(const ClienteTrocado&) = delete;

private:
    QString anterior_;
};

QString MensagemAoAbrir(const BasePayroll& base)
{
    Ligacao ligacao;
    base.Configurar(ligacao);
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

} // namespace

TEST(ClienteFirebird, BibliotecaAusenteFalhaNaPrimeiraLigacao)
{
    BasePayroll base;
    ClienteTrocado trocado(QStringLiteral("libcliente-que-nao-existe.so.7"));
    Ligacao ligacao; // nothing is loaded before the first open
    const QString mensagem = MensagemAoAbrir(base);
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
    ClienteTrocado trocado(outra);
    const QString mensagem = MensagemAoAbrir(base);
    EXPECT_TRUE(mensagem.contains(QStringLiteral("isc_attach_database"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(outra)) << mensagem.toStdString();
}

TEST(ClienteFirebird, OClienteCertoDepoisDeUmAusente)
{
    BasePayroll base;
    {
        ClienteTrocado trocado(QStringLiteral("libcliente-que-nao-existe.so.7"));
        MensagemAoAbrir(base);
    }
    Ligacao ligacao;
    base.Configurar(ligacao);
    ligacao.Abrir();
    EXPECT_TRUE(ligacao.Aberta());
}
