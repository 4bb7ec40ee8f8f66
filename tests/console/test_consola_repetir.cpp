// --repetir: an earlier report's databases that did not end complete, run
// again with today's settings; a file that is no such report is refused
// before any database.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "DefinicoesTeste.h"
#include "ImprimirQString.h"
#include "ProcessoConsola.h"

#include <QFile>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the console program and judges it by its exit status, its output and the databases it
// leaves. Each test first gets a real report from a --todas --relatorio run, then gives --repetir
// that file, or one made from it; Tentadas turns the output into the list of databases the run
// began, for comparing with the expected one. In these tests status 0 means that nothing failed, 1
// that some databases failed and others did not, and 2 that none succeeded or that the file was
// refused.
const QString kConjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");

// Which of these databases the run opened a block for (a check: the line
// that begins with its path), in its order.
QStringList Tentadas(const QStringList& saida, const QStringList& candidatas)
{
    // The colon and the space are part of the match because the paths share prefixes: the
    // unreachable path is an existing one plus .nao-existe, so the bare path would also match
    // lines about the other database. A database with two matching lines is listed twice, so
    // comparing the lists also shows a repeated attempt.
    QStringList tentadas;
    for (const QString& linha : saida)
        for (const QString& base : candidatas)
            if (linha == LinhaDaBase(base) || linha.startsWith(base + QStringLiteral(": ")))
                tentadas << base;
    return tentadas;
}

bool Escrever(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    // A short write is a failure too: write returns the number of bytes taken, or -1.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first run: one database updated, one that can't be opened, one whose
// file appears only before the rerun.
TEST(Repetir, SoAsQueNaoFicaramCompletas)
{
    BasePayroll atualizada;
    BasePayroll origemTardia;
    const QString inalcancavel = atualizada.Caminho() + QStringLiteral(".nao-existe");
    // Nothing exists at this path until the copy below, so the first run fails on it as it does on
    // the unreachable one.
    const QString tardia = origemTardia.Caminho() + QStringLiteral(".tardia.fdb");
    const QStringList todas{atualizada.Caminho(), inalcancavel, tardia};
    DefinicoesTeste definicoes;
    definicoes.ListarBases(todas);
    QTemporaryDir pasta;
    const QString relatorio = pasta.filePath(QStringLiteral("relatório.json"));

    const SaidaConsola primeira = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), relatorio});
    // One updated and two failed: status 1, not 2.
    ASSERT_EQ(primeira.estado, 1) << primeira.erros.toStdString();
    ASSERT_EQ(Tentadas(primeira.saida, todas), todas);
    // Only after the first run, or this database would be complete in the report and not be
    // repeated. QFile::copy never overwrites, so success also shows that the failed attempt left
    // no file there.
    ASSERT_TRUE(QFile::copy(origemTardia.Caminho(), tardia));

    // No --relatorio here: the next run reads the same report and must find the same two databases
    // in it, still to be done.
    const SaidaConsola verificacao =
        CorrerConsola({QStringLiteral("--repetir"), relatorio, QStringLiteral("--verificar")});
    EXPECT_EQ(verificacao.estado, 1) << verificacao.erros.toStdString();
    EXPECT_EQ(Tentadas(verificacao.saida, todas), (QStringList{inalcancavel, tardia}));

    // The rerun's own report may take the place of the one it read.
    const SaidaConsola segunda =
        CorrerConsola({QStringLiteral("--repetir=") + relatorio, QStringLiteral("--relatorio"), relatorio});
    EXPECT_EQ(segunda.estado, 1) << segunda.erros.toStdString();
    EXPECT_EQ(Tentadas(segunda.saida, todas), (QStringList{inalcancavel, tardia}));

    // The report now describes the rerun, where the late database succeeded, so only the
    // unreachable one is left. With no success among those tried, the status is 2; had the first
    // report stayed in place, the late one would be tried again.
    const SaidaConsola terceira = CorrerConsola({QStringLiteral("--repetir"), relatorio});
    EXPECT_EQ(terceira.estado, 2) << terceira.erros.toStdString();
    EXPECT_EQ(Tentadas(terceira.saida, todas), QStringList{inalcancavel});
}

TEST(Repetir, NadaARepetirEstado0)
{
    BasePayroll base;
    DefinicoesTeste definicoes;
    definicoes.ListarBases({base.Caminho()});
    QTemporaryDir pasta;
    const QString relatorio = pasta.filePath(QStringLiteral("r.json"));
    ASSERT_EQ(CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), relatorio}).estado, 0);

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--repetir"), relatorio});

    EXPECT_EQ(consola.estado, 0) << consola.erros.toStdString();
    // The listed database is complete in the report, so the run ends without opening a block for
    // it.
    EXPECT_EQ(Tentadas(consola.saida, {base.Caminho()}), QStringList{});
    EXPECT_TRUE(consola.saida.contains(QString::fromUtf8("Todas as Bases de Dados do relatório %1 ficaram com a "
                                                         "tabela de IRS completa: nada a repetir.")
                                           .arg(relatorio)))
        << consola.saida.join(u'\n').toStdString();
}

struct CasoRecusa {
    // Each case makes its file from a real report; a null array means that no file is written at
    // all, which an empty one would not.
    const char* nome;
    // The file given to --repetir, from the report of a run that failed.
    std::function<QByteArray(const QByteArray& relatorio)> conteudo;
    QString razao; // after "ERRO: O ficheiro <f> " / "O relatório <f> "
};

class RepetirRecusado : public ::testing::TestWithParam<CasoRecusa> {};

// Refused with the reason and status 2, before any database.
TEST_P(RepetirRecusado, ARazaoEEstado2)
{
    BasePayroll base;
    const QString inalcancavel = base.Caminho() + QStringLiteral(".nao-existe");
    DefinicoesTeste definicoes;
    QTemporaryDir pasta;
    const QString original = pasta.filePath(QStringLiteral("original.json"));
    // The report is made while only the unreachable database is listed, so it holds one failure.
    // The settings then change to the existing database alone, which makes even the unaltered
    // report name a database that is no longer listed.
    definicoes.ListarBases({inalcancavel});
    ASSERT_EQ(CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), original}).estado, 2);
    definicoes.ListarBases({base.Caminho()});
    const QString ficheiro = pasta.filePath(QStringLiteral("dado"));
    if (const QByteArray conteudo = GetParam().conteudo(Ler(original)); !conteudo.isNull()) {
        ASSERT_TRUE(Escrever(ficheiro, conteudo));
    }

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--repetir"), ficheiro});

    EXPECT_EQ(consola.estado, 2);
    // Only the start is compared, so a case may stop before a part that varies, such as the
    // system's reason. The razao is copied first because replace changes the string in place and
    // the parameter is const.
    EXPECT_TRUE(consola.erros.startsWith(QStringLiteral("ERRO: ")
                                         + QString(GetParam().razao).replace(QStringLiteral("<f>"), ficheiro)))
        << consola.erros.toStdString();
    EXPECT_TRUE(Tentadas(consola.saida, {base.Caminho(), inalcancavel}).isEmpty());
    // The listed database could have been updated, so zero rows show that the refusal came before
    // any work on it.
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 0);
}

// The altered reports differ from the real one in a single point, so each reaches its own check.
// The quotes in the replaced text keep the change to whole JSON strings: "2026011" becomes
// "2025011", and the message must then name both sets. BaseJaNaoListada returns the report as it
// was, and is refused because of the settings.
INSTANTIATE_TEST_SUITE_P(
    Casos, RepetirRecusado,
    ::testing::Values(
        CasoRecusa{"Inexistente", [](const QByteArray&) { return QByteArray(); },
                   QString::fromUtf8("Não foi possível ler o relatório <f>: ")},
        CasoRecusa{"PaginaHtml",
                   [](const QByteArray&) { return QByteArrayLiteral("<!DOCTYPE html>\n<html lang=\"pt\"></html>\n"); },
                   QString::fromUtf8("O ficheiro <f> é a página HTML do relatório: indique o relatório em JSON")},
        CasoRecusa{"Cortado", [](const QByteArray& r) { return r.left(r.size() / 2); },
                   QString::fromUtf8("O ficheiro <f> não é um relatório em JSON do atualizar-irs-consola.")},
        CasoRecusa{"OutroPrograma",
                   [](const QByteArray& r) { return QByteArray(r).replace("\"atualizar-irs-consola\"", "\"outro\""); },
                   QString::fromUtf8("O ficheiro <f> não é um relatório em JSON do atualizar-irs-consola.")},
        CasoRecusa{"OutroConjunto",
                   [](const QByteArray& r) { return QByteArray(r).replace("\"2026011\"", "\"2025011\""); },
                   QString::fromUtf8("O relatório <f> é do conjunto 2025011, não do conjunto 2026011")},
        CasoRecusa{"BaseJaNaoListada", [](const QByteArray& r) { return r; }, QString::fromUtf8("A base de dados ")}),
    NomeDoCaso);

} // namespace
