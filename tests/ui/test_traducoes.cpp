#include "ui/PainelLog.h"
#include "ui/TraducoesQt.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The visible actions' texts without their shortcuts, one line each.
std::string Textos(const QMenu& menu)
{
    QStringList textos;
    for (const QAction* acao : menu.actions())
        if (!acao->isSeparator() && acao->isVisible())
            textos << acao->text().section(QLatin1Char('\t'), 0, 0);
    return textos.join(QLatin1Char('\n')).toStdString();
}

TEST(TraducoesQt, OsMenusDeContextoDoLogEDeUmaCaixaSoDeLeituraSaoPortugueses)
{
    const TraducoesQt traducoes;
    ASSERT_FALSE(traducoes.Ficheiro().isEmpty()) << "no Portuguese translation of Qt on this machine";

    PainelLog log;
    log.Adicionar(QStringLiteral("linha"));
    const std::unique_ptr<QMenu> menuLog(log.createStandardContextMenu());
    EXPECT_EQ(Textos(*menuLog), "&Copiar\nSelecionar tudo");

    QLineEdit caixa(QStringLiteral("Despacho"));
    caixa.setReadOnly(true);
    const std::unique_ptr<QMenu> menuCaixa(caixa.createStandardContextMenu());
    EXPECT_EQ(Textos(*menuCaixa), "&Copiar\nSelecionar tudo");
}

TEST(TraducoesQt, OsTextosInglesesVoltamQuandoAsTraducoesAcabam)
{
    {
        const TraducoesQt traducoes;
        ASSERT_FALSE(traducoes.Ficheiro().isEmpty());
    }
    PainelLog log;
    const std::unique_ptr<QMenu> menu(log.createStandardContextMenu());
    EXPECT_EQ(Textos(*menu), "&Copy\nSelect All");
}

TEST(TraducoesQt, OFicheiroEuropeuGanhaEUsaSeAPrimeiraPastaComFicheiro)
{
    const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString brasileiro = QDir(qt).filePath(QStringLiteral("qtbase_pt_BR.qm"));
    ASSERT_TRUE(QFile::exists(brasileiro));
    QTemporaryDir aoLado, outra;
    ASSERT_TRUE(QFile::copy(brasileiro, aoLado.filePath(QStringLiteral("qtbase_pt_BR.qm"))));
    ASSERT_TRUE(QFile::copy(brasileiro, outra.filePath(QStringLiteral("qtbase_pt_PT.qm"))));

    EXPECT_EQ(TraducoesQt({aoLado.path(), qt}).Ficheiro(), aoLado.filePath(QStringLiteral("qtbase_pt_BR.qm")));
    EXPECT_EQ(TraducoesQt({qt, aoLado.path()}).Ficheiro(), brasileiro);
    EXPECT_EQ(TraducoesQt({aoLado.path(), outra.path()}).Ficheiro(), outra.filePath(QStringLiteral("qtbase_pt_PT.qm")));
    EXPECT_TRUE(TraducoesQt(QStringList{QDir::tempPath() + QStringLiteral("/nao-existe")}).Ficheiro().isEmpty());
}

} // namespace
