/*
 * Feeds registry export text to LerFicheiroRegisto and checks either what the returned
 * ConteudoRegisto holds or which line a FormatoInvalido names. Most valid inputs are checked
 * through Ler, which turns a lookup into a string, so a missing key, a missing value and a value
 * that is not text can all be compared in the same way. Rejected inputs sit in the kInvalidos
 * table and run as separate parameterised tests. kRaiz is the root handed to the reader, and keys
 * are then looked up by their path below it. One test works in a forked child, because the memory
 * limit it sets must not reach the rest of the run.
 */
#include "AmbienteDefinicoes.h"
#include "CasosNomeados.h"
#include "settings/FormatoInvalido.h"
#include "settings/LeitorFicheiroRegisto.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kRaiz = "HKEY_LOCAL_MACHINE";

// The value as the store reads it; "<ausente>" and "<outro tipo>" otherwise.
QString Ler(const ConteudoRegisto& conteudo, const QString& chave, const QString& nome)
{
    const ChaveFicheiro* encontrada = conteudo.Chave(chave);
    // A missing key and a missing value get different marks, so a test can tell a deleted key from
    // a deleted value. Expected texts must not equal one of the marks, or a failed lookup would
    // pass as a match.
    if (encontrada == nullptr)
        return "<sem chave>";
    const ValorRegisto* valor = encontrada->Valor(nome);
    if (valor == nullptr)
        return "<ausente>";
    return valor->tipo == ValorRegisto::Tipo::Texto ? valor->texto : "<outro tipo>";
}

TEST(LeitorFicheiroRegisto, TiposDeValor)
{
    const ConteudoRegisto c = LerFicheiroRegisto(Reg(R"([HKEY_LOCAL_MACHINE\SOFTWARE\NTQ]
@="predefinido"
"Aspas"="diz \"olá\" e \\ fim"
"Barra"="C:\Dados\x.fdb"
"Vazio"=""
"Espacos" = "com brancos"
"Dword"=dword:0000002a
"Binario"=hex:41,00
"Expansivel"=hex(2):25,00,41,00,25,00,00,00,42,00,00,00
"SemNulo"=hex(2):41,00,42,00
"Impar"=hex(2):41,00,42
"Simples"=hex(1):4f,00,6b,00,00,00
"Multi"=hex(7):41,00,00,00,00,00
"Qword"=hex(b):01,00,00,00,00,00,00,00
"Nenhum"=hex(0):
)"),
                                                  kRaiz);
    // The empty name finds the value written as @. hex(1) is text just like a quoted string, while
    // hex(7), hex(b), hex(0), plain hex and dword are present but of another type, which is not
    // the same as absent.
    const std::pair<QString, QString> esperados[] = {
        {"", "predefinido"},
        {"Aspas", "diz \"olá\" e \\ fim"},
        {"Barra", "C:\\Dados\\x.fdb"},
        {"Vazio", ""},
        {"Espacos", "com brancos"},
        {"Dword", "<outro tipo>"},
        {"Binario", "<outro tipo>"},
        {"Expansivel", "%A%"},
        {"SemNulo", "AB"},
        {"Impar", "A"},
        {"Simples", "Ok"},
        {"Multi", "<outro tipo>"},
        {"Qword", "<outro tipo>"},
        {"Nenhum", "<outro tipo>"},
        {"NaoExiste", "<ausente>"},
    };
    // The path is in lower case here and in upper case in the file, so this also fails if key
    // lookup starts to respect case.
    for (const auto& [nome, esperado] : esperados)
        EXPECT_EQ(Ler(c, "software\\ntq", nome), esperado) << nome.toStdString();
}

TEST(LeitorFicheiroRegisto, ApagamentosComoNumaImportacao)
{
    // The sections take effect in file order, on what the earlier ones left behind. A value line
    // after a deleted key has no key to go to and is passed over without an error. Deleting
    // TarvoX, which does not exist, is no error either, and it must not touch Tarvo, whose name is
    // merely a prefix of it.
    const ConteudoRegisto c = LerFicheiroRegisto(Reg(R"([HKEY_LOCAL_MACHINE\SOFTWARE\NTQ\Tarvo\A]
"Fica"="1"
"Sai"="2"

[HKEY_LOCAL_MACHINE\SOFTWARE\NTQ\Tarvo\B\C]
"X"="3"

[HKEY_LOCAL_MACHINE\SOFTWARE\NTQ\Tarvo\A]
"sai"=-

[-HKEY_LOCAL_MACHINE\SOFTWARE\NTQ\Tarvo\B]
"Ignorado"="sem chave corrente"

[-HKEY_LOCAL_MACHINE\SOFTWARE\NTQ\TarvoX]

[HKEY_LOCAL_MACHINE\SOFTWARE\NTQ\Tarvo\D]
"Y"="4"

[-HKEY_LOCAL_MACHINE\SOFTWARE\NTQ\Tarvo\D]

[HKEY_LOCAL_MACHINE\SOFTWARE\NTQ\Tarvo\D]
"Z"="5"
)"),
                                                  kRaiz);
    EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ\\Tarvo\\A", "Fica"), "1");
    // The deletion line spells the name "sai", so value names are matched without regard to case
    // too.
    EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ\\Tarvo\\A", "Sai"), "<ausente>");
    EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ\\Tarvo\\B", "X"), "<sem chave>");
    // B\C is not named by any deletion; it goes because its parent B does.
    EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ\\Tarvo\\B\\C", "X"), "<sem chave>");
    // D was deleted and then opened again. The new key starts empty, so Y is gone and Z, written
    // afterwards, is there.
    EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ\\Tarvo\\D", "Y"), "<ausente>");
    EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ\\Tarvo\\D", "Z"), "5");
    // A key brings its parents with it.
    EXPECT_NE(c.Chave("SOFTWARE\\NTQ"), nullptr);
    // A lookup path may carry a backslash at either end and be in any case.
    EXPECT_NE(c.Chave("\\software\\ntq\\tarvo\\"), nullptr);
}

// Line ends, blank lines and comments anywhere; other roots are dropped.
TEST(LeitorFicheiroRegisto, FimDeLinhaBrancosEComentarios)
{
    // CR, LF and CRLF are mixed on purpose, and each ends a line. The hex value ends its first
    // line with a backslash, and the blank line and the indent that follow are skipped, so the
    // data join up as 41,00,42,00. The last line has no line end at all and must still be read.
    const QByteArray corpo =
        "\r\n   \nWindows Registry Editor Version 5.00  \r; comentário\r\n\t\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\NTQ]\n\"Caminho\"=\"alheio\"\r"
        "  [HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ]  \r\n; \"Caminho\"=\"comentado\"\n"
        "\"Caminho\"=hex(2):41,00,\\\r\n\r\n   42,00\r\"FBU\"=\"u\"";
    const ConteudoRegisto c = LerFicheiroRegisto(corpo, kRaiz);
    // Three lines give Caminho a value. "alheio" here would mean that another root leaked in, and
    // "comentado" that a comment was read as a value.
    EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ", "Caminho"), "AB");
    EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ", "FBU"), "u");
}

TEST(LeitorFicheiroRegisto, Codificacoes)
{
    // The key name has an accented letter and is looked up below as MÓDULOS, so ignoring case has
    // to work outside ASCII, whatever the file's encoding.
    const QString modulo = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ\\Tarvo\\Módulos]\r\n";
    const QString texto = "Windows Registry Editor Version 5.00\r\n\r\n" + modulo + "\"Nome\"=\"Ação €\"\r\n";
    struct Caso {
        const char* nome;
        QByteArray bytes;
    };
    // The literals are split after \xF3 because the d of "dulos" is a hex digit and would be taken
    // into the escape. Byte 80 is the euro sign in Windows-1252. The last case shows that REGEDIT4
    // still selects that encoding with a blank line before it and blanks around it.
    const Caso casos[] = {
        {"UTF-16LE", Utf16LE(texto)},
        {"UTF-8", texto.toUtf8()},
        {"UTF-8 com marca", "\xEF\xBB\xBF" + texto.toUtf8()},
        {"Windows-1252", QByteArray("REGEDIT4\r\n\r\n"
                                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ\\Tarvo\\M\xF3" "dulos]\r\n\"Nome\"=\"A\xE7\xE3o \x80\"\r\n")},
        {"Windows-1252, cabeçalho com brancos", QByteArray("\r\n  REGEDIT4 \t\r\n"
                                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ\\Tarvo\\M\xF3" "dulos]\r\n\"Nome\"=\"A\xE7\xE3o \x80\"\r\n")},
    };
    for (const Caso& caso : casos) {
        const ConteudoRegisto c = LerFicheiroRegisto(caso.bytes, kRaiz);
        EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ\\Tarvo\\MÓDULOS", "Nome"), "Ação €") << caso.nome;
    }
}

// In REGEDIT4 files an expandable string is Windows-1252 bytes.
TEST(LeitorFicheiroRegisto, Regedit4)
{
    // Read as UTF-16 pairs, 25,41 would be the single character U+4125. Taken one byte at a time,
    // the data give %, A, €, % and the terminator.
    const ConteudoRegisto c = LerFicheiroRegisto(
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ]\r\n\"Caminho\"=hex(2):25,41,80,25,00\r\n\"FBU\"=\"a\xE7\"\r\n",
        kRaiz);
    EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ", "Caminho"), "%A€%");
    EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ", "FBU"), "aç");
}

// The escapes of Wine's regedit, and \0; any other backslash is itself. A raw
// line end inside the quotes is text, exactly as written.
TEST(LeitorFicheiroRegisto, Cadeias)
{
    // A doubled backslash in these literals is one in the file. \t in C:\temp is no escape and
    // stays as two characters, while \0 ends the text, so "antes\0depois" reads as "antes". In
    // "Outras" the final pair of backslashes becomes one, and the quote after it closes the
    // string. "Depois" comes last to show that the reader finds its place again after strings that
    // span lines.
    const QByteArray corpo = "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ]\r\n"
                             "\"Escapes\"=\"a\\\\b\\\"c\\nd\\re\"\r\n"
                             "\"Nulo\"=\"antes\\0depois\"\r\n"
                             "\"Outras\"=\"C:\\temp\\x\\\\\"\r\n"
                             "\"Linhas\"=\"um\r\ndois\ntres\rquatro\r\n\r\n\"\r\n"
                             "\"Nome\\nCom\\rFins\"=\"v\"\r\n"
                             "\"Nome\nPartido\"=\"w\"\r\n"
                             "\"Depois\"=\"ok\"\r\n";
    const ConteudoRegisto c = LerFicheiroRegisto(corpo, kRaiz);
    const std::pair<QString, QString> esperados[] = {
        {"Escapes", "a\\b\"c\nd\re"},
        {"Nulo", "antes"},
        {"Outras", "C:\\temp\\x\\"},
        {"Linhas", "um\r\ndois\ntres\rquatro\r\n\r\n"},
        {"Nome\nCom\rFins", "v"},
        {"Nome\nPartido", "w"},
        {"Depois", "ok"},
    };
    for (const auto& [nome, esperado] : esperados)
        EXPECT_EQ(Ler(c, "SOFTWARE\\NTQ", nome), esperado) << nome.toStdString();
}

// Made by Wine's regedit itself: regedit-wine/README.md.
TEST(LeitorFicheiroRegisto, ExportacaoDoWine)
{
    QFile ficheiro(EXPORTACAO_WINE);
    // Without this stop, a file that cannot be opened would be read as empty and fail later with a
    // format error, hiding the real cause.
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    const ConteudoRegisto c = LerFicheiroRegisto(ficheiro.readAll(), kRaiz);

    QString controlo;
    // Covers U+0001 to U+001F in order. Zero is left out because it ends a text, as "ComNulo"
    // shows.
    for (char16_t u = 1; u < 0x20; ++u)
        controlo.append(QChar(u));
    controlo += QString("\"\\") + QChar(0x7F) + "çã€";
    const QString chaveControlo = "Software\\NTQ\\Controlo";
    EXPECT_EQ(Ler(c, chaveControlo, "Todos"), controlo);
    EXPECT_EQ(Ler(c, chaveControlo, "ComNulo"), "A");
    EXPECT_EQ(Ler(c, chaveControlo, "SemNuloFinal"), "AB");
    EXPECT_EQ(Ler(c, chaveControlo, "Nome\"Com\\Escapes\n"), "v");
    EXPECT_EQ(Ler(c, chaveControlo, "Vazio"), "");
    EXPECT_EQ(Ler(c, chaveControlo, "Expansivel"), "%SystemRoot%\\Tarvo\nfim");
    const QString produto = "Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados";
    EXPECT_EQ(Ler(c, produto, "FBP"), "\n\r\"k\x04?,%?/8");
    EXPECT_EQ(Ler(c, produto, "Caminho"), "C:\\Tarvo\\Dados\\EMPRESA1.FDB;servidor:/dados/empresa2.fdb");
}

// 80 KB of key path, 40,000 keys deep, in a child held to 512 MiB of address
// space: a store that kept each key's whole path took 3.1 GB for it. The
// deleted value is gone with its key, recreated as a parent of the last one.
TEST(LeitorFicheiroRegisto, CaminhoProfundoCustaOQueOTexto)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit a bound on the address space";
#else
    const QString caminho = QString("a\\").repeated(40000);
    // The first section builds the deep path, the deletion of a removes that whole tree at once,
    // and the last section builds it again with one more level, b. Both creation and deletion must
    // therefore cope with the depth.
    const QByteArray bytes = Reg("[HKEY_LOCAL_MACHINE\\" + caminho + "]\n\"Valor\"=\"fundo\"\n\n[-HKEY_LOCAL_MACHINE\\a]\n"
                                 "[HKEY_LOCAL_MACHINE\\" + caminho + "b]\n");
    const pid_t filho = ::fork();
    // The child leaves through _exit, which skips the exit handlers and the buffered output copied
    // from the parent; those belong to the parent and would otherwise run or be written twice.
    if (filho == 0) {
        const rlimit limite{512u << 20, 512u << 20};
        // 512u << 20 is 536,870,912 bytes, set as both the soft and the hard limit. If it cannot
        // be set, the child reports 90 rather than passing without a bound.
        if (::setrlimit(RLIMIT_AS, &limite) != 0)
            ::_exit(90);
        try {
            const ConteudoRegisto c = LerFicheiroRegisto(bytes, kRaiz);
            ::_exit(c.Chave(caminho + "b") != nullptr && Ler(c, caminho, "Valor") == "<ausente>" ? 0 : 91);
        } catch (const std::bad_alloc&) {
            ::_exit(92);
        }
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    // The exit status has a meaning only if the child ended by itself, so WIFEXITED is asked
    // first. A child killed by a signal, such as one from a stack overflow, fails here as well.
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0)
        << "estado " << estado << " (90: sem limite; 91: chaves erradas; 92: memória esgotada)";
#endif
}

struct CasoInvalido {
    const char* nome;
    QByteArray bytes;
    // Counted from 1, as the cases below show.
    int linha;
};

class FicheiroInvalido : public testing::TestWithParam<CasoInvalido> {};

TEST_P(FicheiroInvalido, NomeiaALinha)
{
    try {
        // The result is dropped because the exception is what counts; coming back from the call is
        // itself the failure.
        LerFicheiroRegisto(GetParam().bytes, kRaiz);
        ADD_FAILURE() << "lido sem erro";
    } catch (const FormatoInvalido& erro) {
        EXPECT_EQ(erro.linha(), GetParam().linha);
    }
}

const QByteArray kSeccao = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ]\n";

const CasoInvalido kInvalidos[] = {
    {"Vazio", "", 1},
    {"SoBrancos", "\n\n  \n", 3},
    {"OutroCabecalho", "Windows Registry Editor Version 4.00\n", 1},
    {"CabecalhoDepoisDeComentario", "; nota\nREGEDIT4\n", 1},
    {"ValorAntesDeSeccao", Reg("\"Caminho\"=\"x\"\n"), 3},
    {"SeccaoSemFecho", Reg("[HKEY_LOCAL_MACHINE\\SOFTWARE\n"), 3},
    {"CadeiaSemFecho", Reg(kSeccao + "\"Caminho\"=\"abc\n"), 4},
    // A string runs on over line ends: its fault is named where it began.
    {"CadeiaSemFechoAteAoFim", Reg(kSeccao + "\"Caminho\"=\"abc\n\n[HKEY_LOCAL_MACHINE\\X]\n"), 4},
    {"CadeiaSemFechoAntesDoValorSeguinte", Reg(kSeccao + "\"Caminho\"=\"abc\n\"FBU\"=\"x\"\n"), 4},
    {"NomeEmVariasLinhasSemIgual", Reg(kSeccao + "\"Nome\nPartido\" \"x\"\n"), 4},
    {"ErroDepoisDeCadeiaEmVariasLinhas", Reg(kSeccao + "\"A\"=\"x\n\ny\"\nlixo\n"), 7},
    {"NomeSemFecho", Reg(kSeccao + "\"Caminho=\"abc\"\n"), 4},
    {"SemIgual", Reg(kSeccao + "\"Caminho\" \"abc\"\n"), 4},
    {"NomeSemAspas", Reg(kSeccao + "Caminho=\"abc\"\n"), 4},
    {"LixoDepoisDaCadeia", Reg(kSeccao + "\"Caminho\"=\"abc\" x\n"), 4},
    {"DadosDesconhecidos", Reg(kSeccao + "\"Caminho\"=abc\n"), 4},
    {"DwordLongo", Reg(kSeccao + "\"N\"=dword:123456789\n"), 4},
    {"DwordNaoHex", Reg(kSeccao + "\"N\"=dword:12g4\n"), 4},
    {"HexComDigitoInvalido", Reg(kSeccao + "\"N\"=hex:0g\n"), 4},
    {"HexComTresDigitos", Reg(kSeccao + "\"N\"=hex:123\n"), 4},
    {"HexComVirgulaDupla", Reg(kSeccao + "\"N\"=hex:01,,02\n"), 4},
    {"TipoHexInvalido", Reg(kSeccao + "\"N\"=hex(zz):01\n"), 4},
    {"TipoHexSemFecho", Reg(kSeccao + "\"N\"=hex(2:01\n"), 4},
    {"ContinuacaoNoFim", Reg(kSeccao + "\"N\"=hex(2):41,00,\\\n"), 4},
    {"ContinuacaoComErro", Reg(kSeccao + "\"N\"=hex(2):41,00,\\\n  42,zz\n"), 5},
    {"ErroNumaRaizAlheia", Reg("[HKEY_USERS\\X]\n\"N\"=\"abc\n"), 4},
    {"FimDeLinhaSoCR", "REGEDIT4\r\r[HKEY_LOCAL_MACHINE\\X]\r\"N\"=\r", 4},
    {"Utf16Impar", Utf16LE("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\X]\r\n").append('A'), 4},
    {"Utf16SurrogateSozinho", Utf16LE(QString("REGEDIT4\r\n\r\n") + QChar(0xD800) + "\r\n"), 3},
    {"Utf16SemMarca", Utf16LE("REGEDIT4\r\n").mid(2), 1},
    {"Utf8ComMarcaInvalido", "\xEF\xBB\xBF" "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\X]\n\"N\"=\"\xE7\"\n", 4},
    // Only REGEDIT4 is Windows-1252: the first byte that is not UTF-8 names
    // its line in any other file.
    {"Versao5EmWindows1252", "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\M\xF3" "dulos]\n", 3},
    {"Utf8ComUmByteInvalido", Reg(kSeccao + "\"Caminho\"=\"/srv/Gest\u00E3o.fdb\"\n\"FBU\"=\"ok\"\n").replace("ok", "o\xE7"), 5},
    {"Regedit4DepoisDeOutraLinha", "x\nREGEDIT4\n\xE7\n", 3},
};

// NomeDoCaso supplies the test names, which GoogleTest requires to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, FicheiroInvalido, testing::ValuesIn(kInvalidos),
                         NomeDoCaso);

} // namespace
