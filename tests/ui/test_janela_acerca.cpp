// "Acerca de atualizar-irs": what a support call asks, and "Copiar".
#include "JanelaTeste.h"

#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

namespace {

// The box is read from a timer rather than after the key press, so the test works even if
// `keyClick` does not return until the box is closed. The handler fills the three locals, and the
// checks run once the box is gone.
TEST_F(Janela, F1MostraOAcercaDeECopiarPoeOTextoNaAreaDeTransferencia)
{
    BasePayroll base(Empresa(kNomeA));
    definicoes_.ListarBases({base.Caminho()});
    const auto janela = Abrir();
    // Emptied first, so the text compared at the end can only have come from this run.
    QGuiApplication::clipboard()->clear();

    QString titulo;
    QStringList linhas;
    QString copiado;
    QTimer leitura;
    QObject::connect(&leitura, &QTimer::timeout, [&] {
        // Ticks before the box opens, or while another modal window is active, do nothing and
        // leave the timer running for the next try.
        auto* caixa = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (caixa == nullptr || caixa->objectName() != QStringLiteral("dlgAcercaDe"))
            return;
        // Stopped before the click, so no later tick reads or clicks a second time.
        leitura.stop();
        titulo = caixa->windowTitle();
        linhas = caixa->findChild<QLabel*>(QStringLiteral("lblAcercaDe"))->text().split(u'\n');
        QTest::mouseClick(caixa->findChild<QPushButton*>(QStringLiteral("btnCopiar")), Qt::LeftButton);
        copiado = QGuiApplication::clipboard()->text();
        // "Copiar" leaves the box open.
        if (caixa->isVisible())
            caixa->reject();
    });
    leitura.start(10);
    QTest::keyClick(janela.get(), Qt::Key_F1);
    ASSERT_TRUE(Esperar([&] { return !linhas.isEmpty(); }, 10000));

    EXPECT_EQ(titulo, QStringLiteral("Acerca de atualizar-irs"));
    // Fatal on a mismatch, because indexes 0 to 5 are read below.
    ASSERT_EQ(linhas.size(), 6) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas[0], QString::fromUtf8("atualizar-irs, versão " VERSAO_PROJETO));
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^Revisão: ([0-9a-f]{7,}, de \\d{4}-\\d{2}-\\d{2}|desconhecida)$"))
                    .match(linhas[1])
                    .hasMatch())
        << linhas[1].toStdString();
    // The file the system loaded, and its version.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^Biblioteca cliente: /\\S*fbclient\\S* \\(versão \\d+\\.\\d+\\.\\d+\\.\\d+\\)$"))
                    .match(linhas[2])
                    .hasMatch())
        << linhas[2].toStdString();
    EXPECT_EQ(linhas[3], QString::fromUtf8("Definições do Tarvo: ") + qEnvironmentVariable("XDG_CONFIG_HOME")
                             + QStringLiteral("/NTQ/registry.reg"));
    EXPECT_TRUE(linhas[4].startsWith(QString::fromUtf8("Definições da ferramenta: "))) << linhas[4].toStdString();
    // `qVersion()` gives the Qt loaded at run time, which may differ from the one compiled
    // against.
    EXPECT_EQ(linhas[5], QStringLiteral("Qt: ") + QString::fromLatin1(qVersion()));
    EXPECT_EQ(copiado, linhas.join(u'\n'));
}

} // namespace
