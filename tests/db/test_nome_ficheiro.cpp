#include "Auxiliares.h"
#include "db/LigarBaseDados.h"
#include "db/MensagemCliente.h"
#include "db/NomeFicheiroCliente.h"
#include "db/ObterEntidade.h"

namespace {

// A folder and a file with accents, as a site's /srv/Gestão/Salários.fdb:
// embedded, and over TCP/IP to the test server. The company name reads
// back through the same kind of connection as the program's.
TEST(NomeFicheiro, CaminhoComAcentosLocalEPorTcp)
{
    // The client turns file names into the locale's character set; Qt, in
    // the programs and in this suite's main, makes it UTF-8 whatever the
    // environment says.
    const auto servidor = ServidorTeste::DoAmbiente();
    for (const bool porTcp : {false, true}) {
        if (!porTcp && !kMotorEmbutido)
            continue;
        if (porTcp && !servidor)
            GTEST_SKIP() << "local only: " << MotivoSemServidor;
        VariantePayroll variante;
        variante.subpasta = QString::fromUtf8("Gestão");
        variante.ficheiro = QString::fromUtf8("Salários.fdb");
        variante.nomeEmpresa = QString::fromUtf8("Construções Açorianas, Lda.");
        const auto base = porTcp ? std::make_unique<BasePayroll>(variante, *servidor) : std::make_unique<BasePayroll>(variante);
        ASSERT_TRUE(base->Caminho().endsWith(QString::fromUtf8("/Gestão/Salários.fdb")));

        Ligacao ligacao;
        base->Configurar(ligacao);
        LigarBaseDados(ligacao, base->Caminho());
        Consulta qryGeral(ligacao, ligacao.TransacaoPadrao());
        EXPECT_EQ(ObterEntidade(qryGeral), variante.nomeEmpresa) << (porTcp ? "tcp" : "local");
    }
}

// UTF-8 from 2.5 on; the older clients keep the ANSI code page.
TEST(NomeFicheiro, Utf8DesdeA25)
{
    struct Caso {
        std::optional<VersaoFicheiro> versao;
        bool temFbSqlstate;
        bool utf8;
    };
    const Caso casos[] = {{VersaoFicheiro{2, 1, 7, 18553}, false, false}, {VersaoFicheiro{2, 5, 0, 26074}, true, true},
                          {VersaoFicheiro{3, 0, 11, 33703}, true, true},   {std::nullopt, true, true},
                          {std::nullopt, false, false}};
    for (const Caso& caso : casos)
        EXPECT_EQ(NomesFicheiroUtf8(caso.versao, caso.temFbSqlstate), caso.utf8)
            << (caso.versao ? caso.versao->texto() : std::string("?"));
    const QString caminho = QString::fromUtf8("C:\\Gestão\\Salários.fdb");
    EXPECT_EQ(BytesNomeFicheiro(caminho, true), caminho.toUtf8());
    EXPECT_EQ(BytesNomeFicheiro(caminho, false), QByteArray("C:\\Gest\xE3o\\Sal\xE1rios.fdb"));
}

// The client gives the name back in its messages as it took it: a missing
// file in a folder with accents reads with its accents, not as
// "nÃ£o-existe.fdb".
TEST(NomeFicheiro, AMensagemDeUmFicheiroEmFaltaTrazOCaminhoComAcentos)
{
#ifdef _WIN32
    // The program sends this name in the ANSI code page; in what form a
    // Windows client then gives it back is that client's to show: the
    // bridge hands on the Linux client's UTF-8.
    GTEST_SKIP() << "a name sent in the ANSI code page, in the Windows client's messages: only a real Windows client shows it";
#endif
    const auto servidor = ServidorTeste::DoAmbiente();
    for (const bool porTcp : {false, true}) {
        if (!porTcp && !kMotorEmbutido)
            continue;
        if (porTcp && !servidor)
            GTEST_SKIP() << "local only: " << MotivoSemServidor;
        VariantePayroll variante;
        variante.subpasta = QString::fromUtf8("Gestão");
        const auto base = porTcp ? std::make_unique<BasePayroll>(variante, *servidor) : std::make_unique<BasePayroll>(variante);
        const QString emFalta = base->Caminho().section(u'/', 0, -2) + QString::fromUtf8("/não-existe.fdb");

        Ligacao ligacao;
        base->Configurar(ligacao);
        try {
            LigarBaseDados(ligacao, emFalta);
            ADD_FAILURE() << "a missing file opened";
        } catch (const ErroBD& erro) {
            EXPECT_TRUE(erro.mensagem().contains(emFalta)) << (porTcp ? "tcp: " : "local: ") << erro.mensagem().toStdString();
            EXPECT_TRUE(ligacao.NomeFicheiroUtf8());
        }
    }
}

// A line holding the UTF-8 name and a byte that is no UTF-8 is the client's
// own text in another form: read as Windows-1252 whole, nothing is lost.
TEST(NomeFicheiro, MensagensLidasComoOsNomesForamEnviados)
{
    struct Caso {
        QByteArray linha;
        bool utf8;
        QString texto;
    };
    const Caso casos[] = {
        {QByteArray("file \"/srv/Gest\xC3\xA3o/n\xC3\xA3o-existe.fdb\""), true, QString::fromUtf8("file \"/srv/Gestão/não-existe.fdb\"")},
        {QByteArray("file \"/srv/Gest\xC3\xA3o/n\xC3\xA3o-existe.fdb\""), false, QString::fromUtf8("file \"/srv/GestÃ£o/nÃ£o-existe.fdb\"")},
        {QByteArray("C:\\Gest\xE3o\\Sal\xE1rios.fdb"), false, QString::fromUtf8("C:\\Gestão\\Salários.fdb")},
        {QByteArray("n\xC3\xA3o \x80 10"), true, QString::fromUtf8("nÃ£o € 10")},
        {QByteArray("plain ASCII"), true, QStringLiteral("plain ASCII")},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(TextoMensagemCliente(caso.linha, caso.utf8), caso.texto) << caso.linha.toStdString();
}

// The product's Windows programs send a name in the ANSI code page whenever
// it holds it; UTF-8 is kept for Linux, where names are UTF-8, and for a
// Windows name that only UTF-8 can carry.
TEST(NomeFicheiro, EnviadoEmUtf8)
{
    struct Caso {
        const char* baseDados;
        bool clienteUtf8;
        bool utf8NoLinux;
        bool utf8NoWindows;
    };
    const Caso casos[] = {
        {"C:\\Gestão\\Salários.fdb", true, true, false},
        {"srv/3050:/srv/Gestão/Salários.fdb", true, true, false},
        {"C:\\Dados\\emp1.fdb", true, true, false},
        {"C:\\Ελλάδα\\emp1.fdb", true, true, true},
        {"C:\\Ελλάδα\\emp1.fdb", false, false, false},
        {"C:\\Gestão\\Salários.fdb", false, false, false},
    };
    for (const Caso& caso : casos) {
#ifdef _WIN32
        const bool esperado = caso.utf8NoWindows;
#else
        const bool esperado = caso.utf8NoLinux;
#endif
        EXPECT_EQ(Ligacao::NomeEmUtf8(QString::fromUtf8(caso.baseDados), caso.clienteUtf8), esperado)
            << caso.baseDados << (caso.clienteUtf8 ? " (2.5 or later)" : " (older client)");
    }
}

} // namespace
