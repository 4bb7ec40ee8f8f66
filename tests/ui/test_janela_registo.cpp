// Keeping the run's log: "Guardar registo…" of the pane's menu, and the
// Registo folder of atualizar-irs.ini after each run.
#include "JanelaTeste.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const QString kSucesso = QStringLiteral("Base de Dados atualizada com sucesso.");

class RegistoJanela : public Janela {
protected:
    std::unique_ptr<TfrmMain> AbrirComRegisto(const QByteArray& pasta)
    {
        QFile ini(ini_.filePath(QStringLiteral("atualizar-irs.ini")));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[Execucao]\r\nRegisto=" + pasta + "\r\n") < 0)
            throw std::runtime_error("cannot write the settings file");
        ini.close();
        auto janela = std::make_unique<TfrmMain>(
            ContextoJanela{ClienteDosTestes(), DefinicoesFerramenta::DoFicheiro(ini.fileName()), caixasQt_});
        janela->show();
        if (!EsperarFimDaLigacao(*janela) || !QTest::qWaitForWindowExposed(janela.get()))
            throw std::runtime_error("the window never showed");
        return janela;
    }

    static QByteArray Ler(const QString& caminho)
    {
        QFile ficheiro(caminho);
        return ficheiro.open(QIODevice::ReadOnly) ? ficheiro.readAll() : QByteArray("<não abre>");
    }

    static QByteArray Texto(const QStringList& linhas) { return (linhas.join('\n') + '\n').toUtf8(); }

    QTemporaryDir ini_;
    QTemporaryDir registos_;
    BasePayroll base_{Empresa(kNomeA)};
};

// Two runs, two files, each the pane's lines as shown after its run.
TEST_F(RegistoJanela, CadaExecucaoDaJanelaNumFicheiroNovoDaPasta)
{
    definicoes_.ListarBases({base_.Caminho()});
    const QString pasta = registos_.filePath(QStringLiteral("registos"));
    const auto janela = AbrirComRegisto(QFile::encodeName(pasta));
    const Controlos c(*janela);

    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    QList<QStringList> logs;
    for (int vez = 0; vez < 2; ++vez) {
        QTest::mouseClick(c.aplicar, Qt::LeftButton);
        ASSERT_TRUE(EsperarFimDaExecucao(*janela));
        logs << c.log->Linhas();
    }
    const QDateTime depois = QDateTime::currentDateTime().addSecs(1);

    EXPECT_TRUE(logs[0].contains(kSucesso));
    EXPECT_TRUE(logs[1].contains(QString::fromUtf8("Tabela de IRS 2026011 já existe.")));
    const QStringList ficheiros = QDir(pasta).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(ficheiros.size(), 2) << ficheiros.join(' ').toStdString();
    QList<QByteArray> conteudos;
    for (const QString& nome : ficheiros) {
        const QDateTime quando = QDateTime::fromString(nome.mid(14, 17), QStringLiteral("yyyy-MM-dd-HHmmss"));
        EXPECT_TRUE(nome.startsWith("atualizar-irs-") && nome.endsWith(".log")) << nome.toStdString();
        EXPECT_TRUE(quando >= antes.addSecs(-1) && quando <= depois) << nome.toStdString();
        conteudos << Ler(QDir(pasta).filePath(nome));
    }
    EXPECT_TRUE(conteudos.contains(Texto(logs[0])));
    EXPECT_TRUE(conteudos.contains(Texto(logs[1])));
}

// A folder that cannot be made: one line after the summary, the run as it was.
TEST_F(RegistoJanela, UmaPastaQueNaoSePodeEscreverEUmaLinhaNoFimDoLog)
{
    definicoes_.ListarBases({base_.Caminho()});
    QFile ficheiro(registos_.filePath(QStringLiteral("ficheiro")));
    ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
    ficheiro.close();
    const QString pasta = ficheiro.fileName() + QStringLiteral("/registos");
    const auto janela = AbrirComRegisto(QFile::encodeName(pasta));
    const Controlos c(*janela);

    QTest::mouseClick(c.aplicar, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));

    const QStringList log = c.log->Linhas();
    ASSERT_EQ(log.size(), 5) << log.join('\n').toStdString();
    EXPECT_EQ(log[3], kSucessoTodas);
    EXPECT_TRUE(log[4].startsWith(QString::fromUtf8("Não foi possível guardar o registo em [%1]: ").arg(pasta)))
        << log[4].toStdString();
    ASSERT_EQ(Caixas().size(), 1u);
    EXPECT_EQ(Caixas()[0].texto, kSucessoTodas);
    EXPECT_EQ(base_.ContarLinhas(QStringLiteral("V_IRS2_EX"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 109);
}

// The pane's menu: Qt's own items, then "Guardar registo…", whose dialog
// proposes a name with the date and time and writes the pane's text.
TEST_F(RegistoJanela, GuardarRegistoPeloMenuEPeloDialogo)
{
    definicoes_.ListarBases({});
    const auto janela = AbrirComRegisto("");
    const Controlos c(*janela);
    const QStringList linhas{QString::fromUtf8("Início da atualização da Base de dados Construções Açorianas, Lda."),
                             QStringLiteral("segunda linha")};
    c.log->Limpar();
    for (const QString& linha : linhas)
        c.log->Adicionar(linha);
    const QString destino = registos_.filePath(QString::fromUtf8("guardado à mão.log"));

    QString proposto;
    QString titulo;
    QTimer dialogo;
    QObject::connect(&dialogo, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (caixa == nullptr || !caixa->isVisible())
            return;
        dialogo.stop();
        titulo = caixa->windowTitle();
        proposto = caixa->selectedFiles().value(0);
        caixa->selectFile(destino);
        static_cast<QDialog*>(caixa)->accept();
    });
    dialogo.start(10);

    QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(5, 5), c.log->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(c.log->viewport(), &evento);
    QMenu* menu = nullptr;
    ASSERT_TRUE(Esperar(
        [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        },
        5000));
    QAction* guardar = menu->findChild<QAction*>(QStringLiteral("actGuardarRegisto"));
    ASSERT_NE(guardar, nullptr);
    EXPECT_EQ(guardar->text(), QString::fromUtf8("&Guardar registo…"));
    EXPECT_EQ(menu->actions().last(), guardar);
    EXPECT_GT(menu->actions().size(), 2);
    menu->close();
    guardar->trigger();
    ASSERT_TRUE(Esperar([&] { return QFile::exists(destino); }, 10000));

    EXPECT_EQ(titulo, QStringLiteral("Guardar registo"));
    const QString nome = QFileInfo(proposto).fileName();
    EXPECT_TRUE(
        nome.startsWith(QStringLiteral("atualizar-irs-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
        << nome.toStdString();
    EXPECT_EQ(Ler(destino), Texto(linhas));
    EXPECT_TRUE(Caixas().empty());
}

} // namespace
