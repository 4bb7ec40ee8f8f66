// The console writes each run's log to the Registo folder of its settings.
#include "BasePayroll.h"
#include "DefinicoesTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the same program twice over one database and expects two log files, each holding the full
// standard output of one run.
TEST(ConsolaRegisto, ALinhasDaSaidaNumFicheiroNovoDaPasta)
{
    DefinicoesTeste definicoes;
    BasePayroll base;
    definicoes.ListarBases({base.Caminho()});
    QTemporaryDir pasta;
    const QString programa = pasta.filePath(QStringLiteral("atualizar-irs-consola"));
    // The program is copied so that the atualizar-irs.ini written beside it is the one it reads.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CONSOLA), programa));
    // The test never creates this folder, so the console has to. The space and the accents check
    // that the path survives the settings file.
    const QString registos = pasta.filePath(QString::fromUtf8("registos ção"));
    QFile ini(pasta.filePath(QStringLiteral("atualizar-irs.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Execucao]\nRegisto=" + registos.toUtf8() + "\n");
    ini.close();

    QStringList saidas;
    // The second run finds the set that the first one put in, so the two outputs differ and can be
    // told apart.
    for (int vez = 0; vez < 2; ++vez) {
        QProcess processo;
        processo.start(programa, {QStringLiteral("--todas")});
        ASSERT_TRUE(processo.waitForFinished(120000));
        saidas << QString::fromUtf8(processo.readAllStandardOutput());
    }

    const QStringList ficheiros = QDir(registos).entryList(QDir::Files, QDir::Name);
    // Two files mean that the second run neither appended to the first log nor replaced it.
    ASSERT_EQ(ficheiros.size(), 2) << ficheiros.join(' ').toStdString();
    QStringList conteudos;
    for (const QString& nome : ficheiros) {
        EXPECT_TRUE(nome.startsWith(QStringLiteral("atualizar-irs-")) && nome.endsWith(QStringLiteral(".log")));
        QFile ficheiro(QDir(registos).filePath(nome));
        ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
        conteudos << QString::fromUtf8(ficheiro.readAll());
    }
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("Base de Dados atualizada com sucesso.")));
    EXPECT_TRUE(saidas[1].contains(QString::fromUtf8("Tabela de IRS 2026011 já existe.")));
    // contains on a list compares whole strings, so a log with a line more or less than the output
    // fails. The order of the files doesn't matter.
    for (const QString& saida : saidas)
        EXPECT_TRUE(conteudos.contains(saida)) << saida.toStdString();
}

} // namespace
