/*
 * Checks that the values stored under the product's key reach the list of databases and the
 * connection, with defaults for those that are missing or empty. For each CasoValores, the value
 * lines are written to the environment's machine file, CorrerCriacao runs with its settings, and
 * the Resultado is compared field by field. Two further tests call DecodificarPassword and
 * ProtocoloDeTexto directly, with inputs that would be awkward to reach through a file.
 */
#include "AmbienteDefinicoes.h"
#include "CasosNomeados.h"
#include "CriacaoJanela.h"
#include "settings/Definicoes.h"
#include "settings/Registo.h"

#include <gtest/gtest.h>

namespace {

// The product key under the machine-wide root, holding `valores`.
QByteArray ChaveProduto(const QString& valores)
{
    // `valores` follows the key line directly, so it must consist of whole value lines. Left
    // empty, it gives a key without values, which is not an error.
    return Reg("[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\n" + valores);
}

// A configured connection with the given values; the rest as ConfigurarLigacao
// always sets it.
ParametrosLigacao Ligacao(const QString& utilizador, const QByteArray& password, const QString& servidor,
                          Protocolo protocolo)
{
    return {utilizador, password, "TARVO", servidor, protocolo};
}

struct CasoValores {
    std::string nome;
    QString valores;
    // Empty when creation is expected to succeed.
    QString erro;
    QStringList bases;
    // The connection as it stands at the end, after a failure too, so it shows how far the steps
    // got.
    ParametrosLigacao ligacao;
};

std::vector<CasoValores> Casos()
{
    QString longo;
    QStringList muitas;
    // Paths of 90 to 93 characters make a list of about 187,000. It ends in a semicolon, which
    // must not add an empty entry to the 2000 expected.
    for (int i = 0; i < 2000; ++i) {
        muitas.append(QStringLiteral("servidor:/dados/empresa-%1/").arg(i) + QString(60, u'x') + ".fdb");
        longo += muitas.back() + ";";
    }
    const QString utilizadorLongo(100000, u'U');

    // Empty entries between semicolons vanish, but a blank at the start of an entry belongs to the
    // path, hence " C:\\C.FDB". The FBP literal is split after \x18 because the 2 that follows
    // would be taken as part of the escape. In "TCP/IP" the fifth character is I, which selects no
    // protocol, so the local one is used.
    return {
        {"ListaComSeparadoresVaziosEBrancoInicial",
         "\"Caminho\"=\"C:\\\\A.FDB;;srv:/b.fdb; C:\\\\C.FDB;\"\n\"FBU\"=\"ADMIN\"\n\"FBP\"=\"\x18" "2=92>$f\"\n"
         "\"Servidor\"=\"srv\"\n\"Protocolo\"=\"cpTCP_IP\"\n",
         "", {"C:\\A.FDB", "srv:/b.fdb", " C:\\C.FDB"}, Ligacao("ADMIN", "Segredo1", "srv", Protocolo::cpTCP_IP)},
        {"ValoresVazios_Predefinicoes",
         "\"Caminho\"=\"\"\n\"FBU\"=\"\"\n\"FBP\"=\"\"\n\"Servidor\"=\"\"\n\"Protocolo\"=\"\"\n", "", {},
         Ligacao("SYSDBA", kPasswordPredefinidaTeste, "", Protocolo::cpLocal)},
        {"ValoresEmFalta_Predefinicoes", "", "", {},
         Ligacao("SYSDBA", kPasswordPredefinidaTeste, "", Protocolo::cpLocal)},
        {"ProtocoloPeloQuintoCaracter", "\"Protocolo\"=\"TCP/IP\"\n", "", {},
         Ligacao("SYSDBA", kPasswordPredefinidaTeste, "", Protocolo::cpLocal)},
        {"NetBEUI", "\"Protocolo\"=\"cpNetBEUI\"\n", "", {},
         Ligacao("SYSDBA", kPasswordPredefinidaTeste, "", Protocolo::cpNetBEUI)},
        {"NomesSemDistincaoDeMaiusculas",
         "\"caminho\"=\"A.FDB\"\n\"fbu\"=\"admin\"\n\"SERVIDOR\"=\"srv\"\n\"PrOtOcOlO\"=\"cpNovell\"\n", "", {"A.FDB"},
         Ligacao("admin", kPasswordPredefinidaTeste, "srv", Protocolo::cpNovell)},
        // 0xE9 0x80 0x01 in Windows-1252, each exclusive-or'ed with its key byte.
        {"PasswordComBytesAltosEDeControlo", QString("\"FBP\"=\"é€") + QChar(1) + "\"\n", "", {},
         Ligacao("SYSDBA", "\xA2\xD7\x5B", "", Protocolo::cpLocal)},
        {"TextoExpansivelNaoEExpandido",
         "\"Caminho\"=hex(2):25,00,44,00,41,00,44,00,4f,00,53,00,25,00,2e,00,46,00,44,00,42,00,00,00\n", "",
         {"%DADOS%.FDB"}, Ligacao("SYSDBA", kPasswordPredefinidaTeste, "", Protocolo::cpLocal)},
        {"ValoresMuitoLongos", "\"Caminho\"=\"" + longo + "\"\n\"FBU\"=\"" + utilizadorLongo + "\"\n", "", muitas,
         Ligacao(utilizadorLongo, kPasswordPredefinidaTeste, "", Protocolo::cpLocal)},
        // Filling the selector comes first: nothing is set on the connection.
        {"CaminhoDeOutroTipo", "\"Caminho\"=dword:00000001\n\"FBU\"=\"ADMIN\"\n",
         "Tipo de dados inválido para 'Caminho'", {}, {}},
        // An error in one step leaves the earlier ones set, and none after it.
        {"FBPBinario_ODepoisFicaPorFazer", "\"FBU\"=\"ADMIN\"\n\"FBP\"=hex:53,65\n\"Servidor\"=\"srv\"\n",
         "Tipo de dados inválido para 'FBP'", {}, {"ADMIN", {}, {}, {}, Protocolo::cpLocal}},
        {"ProtocoloComVariosTextos", "\"Servidor\"=\"srv\"\n\"Protocolo\"=hex(7):50,00,00,00,00,00\n",
         "Tipo de dados inválido para 'Protocolo'", {},
         Ligacao("SYSDBA", kPasswordPredefinidaTeste, "srv", Protocolo::cpLocal)},
    };
}

class ValoresDoProduto : public testing::TestWithParam<CasoValores> {};

TEST_P(ValoresDoProduto, EnchemOSeletorEALigacao)
{
    const CasoValores& caso = GetParam();
    AmbienteDefinicoes ambiente;
    // The file has to be in place before CorrerCriacao, which reads the settings.
    Escrever(ambiente.FicheiroMaquina(), ChaveProduto(caso.valores));

    const Resultado r = CorrerCriacao(ambiente.Ferramenta());
    EXPECT_EQ(r.erro, caso.erro);
    // This holds for the failing cases too: a value of the wrong type shows up in `erro` and
    // leaves the log empty.
    EXPECT_TRUE(r.log.isEmpty()) << r.log.join('\n').toStdString();
    EXPECT_EQ(r.bases, caso.bases);
    EXPECT_EQ(r.ligacao.utilizador, caso.ligacao.utilizador);
    EXPECT_EQ(r.ligacao.password, caso.ligacao.password);
    EXPECT_EQ(r.ligacao.papel, caso.ligacao.papel);
    EXPECT_EQ(r.ligacao.servidor, caso.ligacao.servidor);
    EXPECT_EQ(r.ligacao.protocolo, caso.ligacao.protocolo);
}

INSTANTIATE_TEST_SUITE_P(Casos, ValoresDoProduto, testing::ValuesIn(Casos()),
                         NomeDoCaso);

TEST(DecodificarPassword, RepeteAChaveECadaByteEIndependente)
{
    struct Caso {
        QByteArray texto, chave, esperado;
    };
    // Each byte is exclusive-or'ed with the key byte at its position, and the key starts over when
    // it runs out. 'A' is 41, so K, W and Z (4B, 57, 5A) give 0A, 16, 1B, and the fourth byte
    // gives 0A again. An empty key leaves the text as it is. The explicit length of 3 is needed
    // because the literal starts with a zero byte, which would otherwise end it.
    const Caso casos[] = {
        {"\x18" "2=92>$f", "KWZ", "Segredo1"},
        {"AAAAAAA", "KWZ", "\x0A\x16\x1B\x0A\x16\x1B\x0A"},
        {QByteArray("\x00\xFF\x80", 3), "KWZ", QByteArray("\x4B\xA8\xDA", 3)},
        {"", "KWZ", ""},
        {"texto", "", "texto"},
    };
    for (const Caso& caso : casos) {
        const QByteArray resultado = DecodificarPassword(caso.texto, caso.chave);
        EXPECT_EQ(resultado.toHex(), caso.esperado.toHex()) << caso.texto.toHex().toStdString();
        // Applying the same key twice gives the text back, so one function serves to encode and to
        // decode.
        EXPECT_EQ(DecodificarPassword(resultado, caso.chave), caso.texto);
    }
}

TEST(ProtocoloDeTexto, SoOQuintoCaracterConta)
{
    // The deciding characters are t for cpNetBEUI, P for cpTCP_IP and v for cpNovell, with case
    // respected: "xxxxp" and "cpNOVELL" come out as local. So does a text shorter than five
    // characters, such as "cpTC".
    const std::pair<QString, Protocolo> casos[] = {
        {"cpLocal", Protocolo::cpLocal},     {"cpNetBEUI", Protocolo::cpNetBEUI}, {"cpTCP_IP", Protocolo::cpTCP_IP},
        {"cpNovell", Protocolo::cpNovell},   {"xxxxP", Protocolo::cpTCP_IP},      {"xxxxp", Protocolo::cpLocal},
        {"TCP/IP", Protocolo::cpLocal},      {"cpTC", Protocolo::cpLocal},        {"", Protocolo::cpLocal},
        {"cpNOVELL", Protocolo::cpLocal},
    };
    for (const auto& [texto, protocolo] : casos)
        EXPECT_EQ(ProtocoloDeTexto(texto), protocolo) << texto.toStdString();
}

} // namespace
