// The command line, the choice of databases and the settings: what the
// console refuses, and with which status.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "DefinicoesTeste.h"
#include "ImprimirQString.h"
#include "ProcessoConsola.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Picks the rows of V_IRS2 that a run would add. The tests below count them after a refused run,
// and zero shows that the database was not updated.
const QString kConjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");

// One command line to be refused. "<base>" stands for the path of the test's database in both
// argumentos and razao: the path is not known until the test creates the database, long after the
// cases are written down.
struct CasoUso {
    const char* nome;
    QStringList argumentos;
    QString razao; // the first line of standard error
};

class UsoInvalido : public ::testing::TestWithParam<CasoUso> {};

// Nothing is read or touched: the listed database stays as it was.
TEST_P(UsoInvalido, AUtilizacaoNaSaidaDeErroEstado2ENadaTocado)
{
    // The database is real and listed, so a console that overlooked the bad argument would have
    // something to update, and the count at the end would no longer be zero.
    DefinicoesTeste definicoes;
    BasePayroll base;
    definicoes.ListarBases({base.Caminho()});
    // A copy, because the parameter is const and the replacement is done in place. It works inside
    // a string too, so "--base=<base>" is filled in as well as a lone "<base>".
    QStringList argumentos = GetParam().argumentos;
    argumentos.replaceInStrings(QStringLiteral("<base>"), base.Caminho());

    const SaidaConsola consola = CorrerConsola(argumentos);

    EXPECT_EQ(consola.estado, 2);
    EXPECT_TRUE(consola.saida.isEmpty()) << consola.saida.join(u'\n').toStdString();
    // split gives at least one element even for empty text, so first() below is valid. value(1)
    // gives an empty string when there is no second line, which fails the check instead of reading
    // out of range.
    const QStringList erros = consola.erros.split(u'\n');
    EXPECT_EQ(erros.first(), QString(GetParam().razao).replace(QStringLiteral("<base>"), base.Caminho()));
    EXPECT_TRUE(erros.value(1).startsWith(
        QString::fromUtf8("Utilização: atualizar-irs-consola (--todas | --base <caminho> | --repetir <relatório>)")));
    // The exit status and the text only tell what the console says; this asks the database itself.
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 0);
}

// Each row has one mistake, so the expected reason is not in doubt: "SobreporDuasVezes" includes
// --sim for that. Options with a value are tried in both spellings, "--paralelo 2" and
// "--paralelo=3", and repeats are caught across them. 0 and 65 lie just outside the range of 1 to
// 64, and "+4" is refused although it reads as a number in it.
INSTANTIATE_TEST_SUITE_P(
    Casos, UsoInvalido,
    ::testing::Values(
        CasoUso{"SemArgumentos", {}, "Indique --todas, --base <caminho> ou --repetir <relatório>."},
        CasoUso{"SoVerificar", {"--verificar"}, "Indique --todas, --base <caminho> ou --repetir <relatório>."},
        CasoUso{"RepetirSemValor", {"--repetir"}, QString::fromUtf8("A opção --repetir precisa de um valor.")},
        CasoUso{"RepetirComTodas",
                {"--todas", "--repetir", "r.json"},
                QString::fromUtf8("A opção --repetir escolhe as bases de dados: não a junte a --todas nem a --base.")},
        CasoUso{"RepetirDuasVezes",
                {"--repetir", "a.json", "--repetir=b.json"},
                QString::fromUtf8("A opção --repetir foi indicada mais de uma vez.")},
        CasoUso{"OpcaoDesconhecida", {"--todas", "--forcar"}, QString::fromUtf8("Opção desconhecida: --forcar")},
        CasoUso{"SimSemSobrepor", {"--todas", "--sim"}, QString::fromUtf8("A opção --sim só confirma --sobrepor.")},
        CasoUso{"SobreporDuasVezes",
                {"--todas", "--sobrepor", "--sobrepor", "--sim"},
                QString::fromUtf8("A opção --sobrepor foi indicada mais de uma vez.")},
        CasoUso{"OpcaoCurta", {"-t"}, QString::fromUtf8("Opção desconhecida: -t")},
        CasoUso{"ArgumentoSolto", {"--todas", "<base>"}, "Argumento inesperado: <base>"},
        CasoUso{"TodasEBase",
                {"--todas", "--base", "<base>"},
                QString::fromUtf8("Indique --todas ou --base, não as duas.")},
        CasoUso{"BaseSemValor", {"--base"}, QString::fromUtf8("A opção --base precisa de um valor.")},
        CasoUso{"BaseVazia", {"--base="}, QString::fromUtf8("A opção --base precisa de um valor.")},
        CasoUso{"RelatorioSemValor",
                {"--todas", "--relatorio"},
                QString::fromUtf8("A opção --relatorio precisa de um valor.")},
        CasoUso{"RelatorioNaSaidaPadrao",
                {"--todas", "--relatorio", "-"},
                QString::fromUtf8("O relatório não pode ir para a saída padrão: indique um ficheiro.")},
        CasoUso{"RelatorioNaSaidaPadraoComIgual",
                {"--todas", "--relatorio=-"},
                QString::fromUtf8("O relatório não pode ir para a saída padrão: indique um ficheiro.")},
        CasoUso{"ParaleloZero",
                {"--todas", "--paralelo", "0"},
                QString::fromUtf8("A opção --paralelo precisa de um número de 1 a 64.")},
        CasoUso{"ParaleloAcimaDoMaximo",
                {"--todas", "--paralelo=65"},
                QString::fromUtf8("A opção --paralelo precisa de um número de 1 a 64.")},
        CasoUso{"ParaleloComSinal",
                {"--todas", "--paralelo", "+4"},
                QString::fromUtf8("A opção --paralelo precisa de um número de 1 a 64.")},
        CasoUso{"ParaleloSemValor",
                {"--todas", "--paralelo"},
                QString::fromUtf8("A opção --paralelo precisa de um número de 1 a 64.")},
        CasoUso{"ParaleloDuasVezes",
                {"--todas", "--paralelo", "2", "--paralelo=3"},
                QString::fromUtf8("A opção --paralelo foi indicada mais de uma vez.")},
        CasoUso{"TodasDuasVezes",
                {"--todas", "--todas"},
                QString::fromUtf8("A opção --todas foi indicada mais de uma vez.")},
        CasoUso{"BaseDuasVezes",
                {"--base", "<base>", "--base=<base>"},
                QString::fromUtf8("A opção --base foi indicada mais de uma vez.")}),
    NomeDoCaso);

// The parameter is the spelling of the help option; the expectations are the same for each.
class Ajuda : public ::testing::TestWithParam<const char*> {};

// With where the settings are read: the product's file of each root, and
// the tool's atualizar-irs.ini beside the program.
TEST_P(Ajuda, AUtilizacaoNaSaidaPadraoEEstado0)
{
    DefinicoesTeste definicoes;
    // --todas comes first and would by itself ask for a run. Help must win over it: status 0, the
    // usage on standard output and nothing on standard error, where a refused command line writes
    // it.
    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QString::fromUtf8(GetParam())});
    EXPECT_EQ(consola.estado, 0);
    EXPECT_TRUE(consola.erros.isEmpty());
    ASSERT_FALSE(consola.saida.isEmpty());
    EXPECT_TRUE(consola.saida.first().startsWith(QString::fromUtf8("Utilização: atualizar-irs-consola")));
    EXPECT_TRUE(consola.saida.contains(QString::fromUtf8("  3  a execução foi interrompida por um sinal")));
    // The index of the heading is kept because the line checked next is found by its position
    // after it. The assertion that follows stops the test if the heading is not there.
    const qsizetype origem =
        consola.saida.indexOf(QString::fromUtf8("Definições do Tarvo, só para leitura, pela ordem:"));
    ASSERT_GE(origem, 0) << consola.saida.join(u'\n').toStdString();
    EXPECT_TRUE(consola.saida.value(origem + 1).endsWith(QStringLiteral("/NTQ/registry.reg")))
        << consola.saida.value(origem + 1).toStdString();
    // filter looks for the text anywhere in a line, so this asks that exactly one line name the
    // tool's file, after at least two spaces.
    EXPECT_TRUE(consola.saida.filter(QStringLiteral("  ") + FicheiroFerramentaDaConsola()).size() == 1);
}

// The long form, the short form and the one usual on Windows. An unknown short option such as -t
// is refused, as "OpcaoCurta" shows.
INSTANTIATE_TEST_SUITE_P(Formas, Ajuda, ::testing::Values("--ajuda", "-h", "/?"));

TEST(Versao, AVersaoARevisaoEOClienteEncontrado)
{
    const SaidaConsola consola = CorrerConsola({QStringLiteral("--versao")});
    EXPECT_EQ(consola.estado, 0);
    EXPECT_TRUE(consola.erros.isEmpty());
    // Fatal, since the three lines are then read by index: program, revision and client library.
    ASSERT_EQ(consola.saida.size(), 3) << consola.saida.join(u'\n').toStdString();
    EXPECT_TRUE(consola.saida[0].startsWith(QString::fromUtf8("atualizar-irs-consola, versão ")));
    // Two forms pass: at least seven hexadecimal digits with a date, or the word "desconhecida",
    // so the test does not depend on the build knowing its revision.
    EXPECT_TRUE(
        QRegularExpression(QString::fromUtf8("^Revisão: ([0-9a-f]{7,}, de [0-9]{4}-[0-9]{2}-[0-9]{2}|desconhecida)$"))
            .match(consola.saida[1])
            .hasMatch())
        << consola.saida[1].toStdString();
    // Needs a client library that can be found on the machine, with a version of four numbers.
    // Letter case is ignored, so FBCLIENT.DLL would match as well.
    EXPECT_TRUE(
        QRegularExpression(
            QString::fromUtf8("^Biblioteca cliente: .*fbclient.* \\(versão [0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+\\)$"),
            QRegularExpression::CaseInsensitiveOption)
            .match(consola.saida[2])
            .hasMatch())
        << consola.saida[2].toStdString();
}

// Two paths that differ only in letter case are two databases here: --base
// takes the one written, whichever comes first in the list.
TEST(EscolhaDaBase, OCaminhoListadoExatamente)
{
    BasePayroll primeira;
    // Cuts "payroll.fdb" off the end and puts the name in capitals in its place, giving a path in
    // the same folder that differs only in case.
    const QString maiusculas = primeira.Caminho().chopped(QStringLiteral("payroll.fdb").size()) + "PAYROLL.fdb";
    // QFile::copy does not overwrite. On a file system that ignores case the second name already
    // exists as the first, so the copy fails and the test stops here.
    ASSERT_TRUE(QFile::copy(primeira.Caminho(), maiusculas));
    // Done after the copy, so the two files now hold different company names: the copy keeps the
    // original one. The name in the console's output then tells which file was really opened.
    primeira.Executar(QStringLiteral("UPDATE U_EMPRESA SET NM_EMPRESA_EMP = 'Minúsculas'"));
    DefinicoesTeste definicoes;
    // The path in small letters is listed first, so a search that ignored case would stop at it
    // and update the wrong database.
    definicoes.ListarBases({primeira.Caminho(), maiusculas});

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--base"), maiusculas});

    EXPECT_EQ(consola.estado, 0) << consola.erros.toStdString();
    EXPECT_EQ(consola.saida.value(0), LinhaDaBase(maiusculas));
    EXPECT_EQ(consola.saida.value(1),
              QString::fromUtf8("Início da atualização da Base de dados Empresa de Teste, Lda."));
    EXPECT_EQ(primeira.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 0);
    // The test made this second file itself, so it removes it itself.
    QFile::remove(maiusculas);
}

// One run that finds no database to work on. registo counts only when listarBase is false; with
// both set, the list written for the test's database is used and registo is ignored.
struct CasoRecusa {
    const char* nome;
    QByteArray registo;   // the per-user registry file; empty: none
    bool listarBase;      // the registry file lists a database
    QStringList argumentos;
    QStringList saida;    // what the settings log on standard output
    QString erro;         // the error box's text
};

// Only carries the parameter; the settings are written anew in each test.
class NadaParaAtualizar : public ::testing::TestWithParam<CasoRecusa> {};

TEST_P(NadaParaAtualizar, UmErroNaSaidaDeErroEEstado2)
{
    const CasoRecusa& caso = GetParam();
    DefinicoesTeste definicoes;
    BasePayroll base;
    // Three starting points: settings that list the database, settings with the text of the case,
    // or no per-user file at all when registo is empty.
    if (caso.listarBase)
        definicoes.ListarBases({base.Caminho()});
    else if (!caso.registo.isEmpty())
        definicoes.EscreverUtilizador(caso.registo);

    const SaidaConsola consola = CorrerConsola(caso.argumentos);

    EXPECT_EQ(consola.estado, 2);
    // Compared whole, so an unexpected line on standard output fails too. An empty list means that
    // the settings logged nothing.
    EXPECT_EQ(consola.saida, caso.saida);
    EXPECT_EQ(consola.erros, LinhasDeCaixa(QStringLiteral("ERRO"), caso.erro));
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 0);
}

// Used twice in "SemDefinicoes": the missing key is logged on standard output and is also the text
// of the error.
const QString kSemChave = QString::fromUtf8(
    "Chave do Registry [HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados] não foi encontrada");

// A missing key and an empty list are told apart: only the first is logged on standard output. In
// "BaseNaoListada" the list is good but the path asked for is not in it. The literal with the key
// is split before "dulos" because a hexadecimal escape takes in each hex digit that follows, and
// the "d" would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Casos, NadaParaAtualizar,
    ::testing::Values(
        CasoRecusa{"SemDefinicoes", {}, false, {"--todas"}, {kSemChave}, kSemChave},
        CasoRecusa{"ListaVazia",
                   "Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\M\xc3\xb3""dulos\\V\\BaseDados]\r\n\"Caminho\"=\"\"\r\n",
                   false, {"--todas"}, {}, QString::fromUtf8("Nenhuma base de dados está listada nas definições.")},
        CasoRecusa{"BaseNaoListada", {}, true, {"--base", "/nao/listada.fdb"}, {},
                   QString::fromUtf8("A base de dados /nao/listada.fdb não está listada nas definições.")}),
    NomeDoCaso);

TEST(DefinicoesIlegiveis, UmFicheiroDeRegistoMalFormadoDaEstado2)
{
    DefinicoesTeste definicoes;
    // The text lacks the header line with which a registry editor file begins, so it cannot be
    // taken for an empty but valid one.
    definicoes.EscreverUtilizador("isto não é um ficheiro do editor de registo\r\n");
    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas")});
    EXPECT_EQ(consola.estado, 2);
    EXPECT_TRUE(consola.erros.startsWith(QStringLiteral("ERRO: "))) << consola.erros.toStdString();
    // The message must name the file, so that whoever reads it knows which one to look at. The
    // rest of the wording is left free.
    EXPECT_TRUE(consola.erros.contains(QStringLiteral("registry.reg"))) << consola.erros.toStdString();
}

// The client check of the window's start-up, as an error and status 2.
TEST(ClienteAntigo, ERecusadoAntesDeQualquerBase)
{
    BasePayroll base;
    DefinicoesTeste definicoes;
    definicoes.ListarBases({base.Caminho()});

    // The variable is set for the console's process and makes the loader look first in the folder
    // of a 2.0.7 client. That library does load; it is refused for being below 2.1.
    const SaidaConsola consola =
        CorrerConsola({QStringLiteral("--todas")}, {}, {{QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(CLIENTE_2_0_7)}});

    EXPECT_EQ(consola.estado, 2);
    EXPECT_TRUE(consola.saida.isEmpty());
    EXPECT_TRUE(consola.erros.startsWith(QString::fromUtf8(
        "ERRO: Versão do ficheiro fbclient.dll tem de ser 2.1.* ou superior.\nVersão actual 2.0.7.13318.")))
        << consola.erros.toStdString();
    // The refusal has to come before any update, so the listed database must still have none of
    // the rows.
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 0);
}

// A client that can't be loaded (here a file that is no library, found
// first) is one message before any database, with what to install, in both
// run modes.
TEST(ClienteNaoCarregado, UmaMensagemAntesDeQualquerBase)
{
    DefinicoesTeste definicoes;
    BasePayroll primeira;
    BasePayroll segunda;
    // Three paths, the last with no file behind it. If the failure were met once per database,
    // there would be several messages instead of the single one expected below.
    definicoes.ListarBases({primeira.Caminho(), segunda.Caminho(), primeira.Caminho() + QStringLiteral(".outra")});
    QTemporaryDir pasta;
    // Opened and closed without writing, which leaves an empty file under the library's name. The
    // loader finds it by name and then fails to load it.
    QFile falso(pasta.filePath(QStringLiteral("libfbclient.so.2")));
    ASSERT_TRUE(falso.open(QIODevice::WriteOnly));
    falso.close();

    for (const QStringList& argumentos : {QStringList{QStringLiteral("--todas")},
                                          QStringList{QStringLiteral("--todas"), QStringLiteral("--verificar")}}) {
        const SaidaConsola consola = CorrerConsola(argumentos, {}, {{QStringLiteral("LD_LIBRARY_PATH"), pasta.path()}});

        EXPECT_EQ(consola.estado, 2);
        // No heading of a database may appear, which shows that the failure came before the first
        // turn and not during it.
        EXPECT_TRUE(consola.saida.filter(QStringLiteral("Base de Dados [")).isEmpty())
            << consola.saida.join(u'\n').toStdString();
        // Empty parts are dropped because the line break at the end would otherwise count as one
        // more element. A size of 1 then means exactly one line of error.
        const QStringList erros = consola.erros.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(erros.size(), 1) << consola.erros.toStdString();
        // Only the beginning and the end of the message are checked. Between them stands the
        // reason for the failure, whose wording is not fixed here.
        EXPECT_TRUE(erros[0].startsWith(QString::fromUtf8(
            "ERRO: Não foi possível carregar a biblioteca cliente do Firebird \"libfbclient.so.2\": ")))
            << erros[0].toStdString();
        EXPECT_TRUE(erros[0].endsWith(QString::fromUtf8(
            ". Nenhuma base de dados foi tocada. Instale o cliente do Firebird, versão 2.1 ou superior "
            "(libfbclient.so.2).")))
            << erros[0].toStdString();
    }
    // Counted once after both modes have run, so a row written by either of them would show.
    EXPECT_EQ(primeira.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 0);
}

} // namespace
