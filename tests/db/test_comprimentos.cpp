#include "Auxiliares.h"
#include "db/BlocoParametros.h"
#include "db/ServidorRemoto.h"

#include <functional>
#include <limits>

namespace {

// Each value of the attachment's block travels behind a one-byte length.
struct CasoParametro {
    const char* nome;
    char etiqueta;
    std::function<QByteArray(const QByteArray& valor)> bloco;
};

QByteArray Bloco(ParametrosLigacao parametros, const QString& characterSet = Ligacao::CharacterSet(),
                 const QString& path = QStringLiteral("/dados/empresa.fdb"))
{
    return BlocoParametrosLigacao(parametros, characterSet, Ligacao::kDialecto, LigacaoRemota(parametros, path));
}

} // namespace

TEST(BlocoParametrosLigacao, CadaValorLevaAteDuzentosECinquentaECincoBytes)
{
    const CasoParametro casos[] = {
        {"utilizador", isc_dpb_user_name,
         [](const QByteArray& v) { return Bloco({QString::fromLatin1(v), {}, {}, {}, {}, {}}); }},
        {"password", isc_dpb_password, [](const QByteArray& v) { return Bloco({{}, v, {}, {}, {}, {}}); }},
        {"papel", isc_dpb_sql_role_name,
         [](const QByteArray& v) { return Bloco({{}, {}, QString::fromLatin1(v), {}, {}, {}}); }},
        {"character set", isc_dpb_lc_ctype, [](const QByteArray& v) { return Bloco({}, QString::fromLatin1(v)); }},
    };
    constexpr int kMaximo = std::numeric_limits<unsigned char>::max();
    for (const CasoParametro& caso : casos) {
        const QByteArray valor(kMaximo, 'v');
        const QByteArray esperado = QByteArray(1, caso.etiqueta) + static_cast<char>(kMaximo) + valor;
        EXPECT_TRUE(caso.bloco(valor).contains(esperado)) << caso.nome;
        try {
            caso.bloco(valor + 'v');
            ADD_FAILURE() << caso.nome << ": a value of 256 bytes was let through";
        } catch (const Erro& erro) {
            EXPECT_EQ(erro.mensagem(),
                      QStringLiteral("O parâmetro de ligação %1 é demasiado longo.").arg(QString::fromLatin1(caso.nome)));
        }
    }
}

// The client takes the database's name with a 16-bit length.
TEST(Ligacao, CaminhoAlemDoComprimentoDoClienteFalhaAntesDeLigar)
{
    BasePayroll base;
    Ligacao ligacao;
    base.Configurar(ligacao);
    // A server's database takes its name in front ("host/port:").
    const qsizetype kMaximo = std::numeric_limits<short>::max() - (ligacao.TextoBaseDados().size() - ligacao.Path().size());
    ligacao.DefinirPath(QString(kMaximo + 1, u'x'));
    try {
        ligacao.Abrir();
        ADD_FAILURE() << "a path of 32768 bytes was let through";
    } catch (const ErroBD& erro) {
        ADD_FAILURE() << "reached the client: " << erro.what();
    } catch (const Erro& erro) {
        EXPECT_EQ(erro.mensagem(), QStringLiteral("O caminho da base de dados é demasiado longo."));
    }
    EXPECT_FALSE(ligacao.Aberta());

    // One byte less is the client's to judge.
    ligacao.DefinirPath(QString(kMaximo, u'x'));
    EsperarErroBD([&] { ligacao.Abrir(); });
    EXPECT_FALSE(ligacao.Aberta());
}

// Only an attachment through a server waits for one: the limit goes to the
// client for those alone, as four bytes, least significant first.
TEST(BlocoParametrosLigacao, TempoLimiteSoParaUmServidor)
{
    const QByteArray esperado = QByteArray(1, isc_dpb_connect_timeout) + '\x04' + QByteArray("\x2C\x01\0\0", 4);
    ParametrosLigacao parametros;
    parametros.tempoLimiteSegundos = 300;
    for (const Protocolo protocolo : {Protocolo::cpTCP_IP, Protocolo::cpNetBEUI, Protocolo::cpNovell}) {
        parametros.protocolo = protocolo;
        EXPECT_TRUE(Bloco(parametros).endsWith(esperado)) << static_cast<int>(protocolo);
    }
    parametros.protocolo = Protocolo::cpLocal;
    EXPECT_FALSE(Bloco(parametros).contains(QByteArray(1, isc_dpb_connect_timeout) + '\x04'));
    // The local protocol's remote forms go through a server all the same.
    for (const char* path :
         {"servidor:/dados/empresa.fdb", "servidor/3051:/dados/empresa.fdb", "[::1]/3051:/dados/empresa.fdb"})
        EXPECT_TRUE(Bloco(parametros, Ligacao::CharacterSet(), QString::fromLatin1(path)).endsWith(esperado)) << path;
    parametros.protocolo = Protocolo::cpTCP_IP;
    parametros.tempoLimiteSegundos = 0;
    EXPECT_FALSE(Bloco(parametros).contains(QByteArray(1, isc_dpb_connect_timeout) + '\x04'));
}
