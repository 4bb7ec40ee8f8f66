// Keeping the run's log: "Guardar registo…" of the pane's menu, as text or
// as the last run's page, and the Registo folder of atualizar-irs.ini after
// each run.
#include "JanelaTeste.h"
#include "PaginaRelatorio.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const QString kSucesso = QStringLiteral("Base de Dados atualizada com sucesso.");

class RegistoJanela : public Janela {
protected:
    // Builds the window on a settings file written here, with pasta as the value of Registo; an
    // empty pasta leaves the key without a value. The tests list their databases before calling
    // this, because the window may connect as it opens.
    std::unique_ptr<TfrmMain> AbrirComRegisto(const QByteArray& pasta)
    {
        QFile ini(ini_.filePath(QStringLiteral("atualizar-irs.ini")));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[Execucao]\r\nRegisto=" + pasta + "\r\n") < 0)
            throw std::runtime_error("cannot write the settings file");
        // Closed before the window is built, so that the whole text is on disk when DoFicheiro
        // reads it.
        ini.close();
        auto janela = std::make_unique<TfrmMain>(
            ContextoJanela{ClienteDosTestes(), DefinicoesFerramenta::DoFicheiro(ini.fileName()), caixasQt_});
        janela->show();
        if (!EsperarFimDaLigacao(*janela) || !QTest::qWaitForWindowExposed(janela.get()))
            throw std::runtime_error("the window never showed");
        return janela;
    }

    // A file that does not open gives a marker text instead of an empty array, so a failed
    // comparison tells it apart from an empty file.
    static QByteArray Ler(const QString& caminho)
    {
        QFile ficheiro(caminho);
        return ficheiro.open(QIODevice::ReadOnly) ? ficheiro.readAll() : QByteArray("<não abre>");
    }

    // The bytes expected in a saved log: UTF-8, with a newline after every line, the last
    // included. The lines "a" and "b" give "a\nb\n".
    static QByteArray Texto(const QStringList& linhas) { return (linhas.join('\n') + '\n').toUtf8(); }

    // "Guardar registo…" through the pane's menu, answered with `destino`
    // in the file type `tipo`; empty, the dialog is cancelled. Returns the
    // types the dialog offered.
    static QStringList GuardarComo(const Controlos& c, const QString& destino, const QString& tipo)
    {
        QStringList tipos;
        QTimer dialogo;
        // The dialog holds up the emit below until it is closed, so it has to be answered from a
        // timer that is already running. Ticks that find no visible file dialog do nothing and try
        // again.
        QObject::connect(&dialogo, &QTimer::timeout, [&] {
            auto* caixa = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (caixa == nullptr || !caixa->isVisible())
                return;
            dialogo.stop();
            tipos = caixa->nameFilters();
            if (destino.isEmpty()) {
                caixa->reject();
                return;
            }
            // The type is chosen before the name is typed, so the name box ends with destino
            // whatever the change of filter does to it.
            caixa->selectNameFilter(tipo);
            // selectFile leaves the name alone while its editor has the focus.
            auto* nome = caixa->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (nome != nullptr)
                nome->setText(destino);
            // accept is protected in QFileDialog but public in QDialog, hence the cast. It is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(caixa)->accept();
        });
        dialogo.start(10);
        // Emitting the signal goes straight to the dialog; the menu itself is exercised in
        // GuardarRegistoPeloMenuEPeloDialogo. tipos is filled by the time this returns.
        emit c.log->GuardarPedido();
        return tipos;
    }

    static inline const QString kTipoPagina = QString::fromUtf8("Página (*.html)");

    // The settings and the saved logs have separate folders, both removed with the fixture.
    QTemporaryDir ini_;
    QTemporaryDir registos_;
    BasePayroll base_{Empresa(kNomeA)};
};

// Two runs, two files, each the pane's lines as shown after its run.
TEST_F(RegistoJanela, CadaExecucaoDaJanelaNumFicheiroNovoDaPasta)
{
    definicoes_.ListarBases({base_.Caminho()});
    // The folder does not exist yet, so the first run has to create it.
    const QString pasta = registos_.filePath(QStringLiteral("registos"));
    const auto janela = AbrirComRegisto(QFile::encodeName(pasta));
    const Controlos c(*janela);

    // The names carry whole seconds: a file made at 10:00:05.700 reads 10:00:05, earlier than the
    // moment it was made. Hence the margin of a second on both sides.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    QList<QStringList> logs;
    for (int vez = 0; vez < 2; ++vez) {
        QTest::mouseClick(c.aplicar, Qt::LeftButton);
        ASSERT_TRUE(EsperarFimDaExecucao(*janela));
        // Taken after each run, because the file of a run must match the pane as it stood then and
        // not as it is at the end.
        logs << c.log->Linhas();
    }
    const QDateTime depois = QDateTime::currentDateTime().addSecs(1);

    EXPECT_TRUE(logs[0].contains(kSucesso));
    // The second run finds the table already there and says so. The two logs therefore differ, and
    // one file cannot pass for both.
    EXPECT_TRUE(logs[1].contains(QString::fromUtf8("Tabela de IRS 2026011 já existe.")));
    const QStringList ficheiros = QDir(pasta).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(ficheiros.size(), 2) << ficheiros.join(' ').toStdString();
    QList<QByteArray> conteudos;
    for (const QString& nome : ficheiros) {
        // "atualizar-irs-" has 14 characters and the date and time 17, so mid(14, 17) cuts out
        // just the stamp and ignores whatever follows it.
        const QDateTime quando = QDateTime::fromString(nome.mid(14, 17), QStringLiteral("yyyy-MM-dd-HHmmss"));
        EXPECT_TRUE(nome.startsWith("atualizar-irs-") && nome.endsWith(".log")) << nome.toStdString();
        EXPECT_TRUE(quando >= antes.addSecs(-1) && quando <= depois) << nome.toStdString();
        conteudos << Ler(QDir(pasta).filePath(nome));
    }
    // Looked up by content and not by position, since two runs within one second need not sort in
    // the order they were made.
    EXPECT_TRUE(conteudos.contains(Texto(logs[0])));
    EXPECT_TRUE(conteudos.contains(Texto(logs[1])));
}

// A folder that cannot be made: one line after the summary, the run as it was.
TEST_F(RegistoJanela, UmaPastaQueNaoSePodeEscreverEUmaLinhaNoFimDoLog)
{
    definicoes_.ListarBases({base_.Caminho()});
    // An ordinary file stands where a folder is needed, so nothing can be created below it
    // whatever the permissions of the user running the test.
    QFile ficheiro(registos_.filePath(QStringLiteral("ficheiro")));
    ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
    ficheiro.close();
    const QString pasta = ficheiro.fileName() + QStringLiteral("/registos");
    const auto janela = AbrirComRegisto(QFile::encodeName(pasta));
    const Controlos c(*janela);

    QTest::mouseClick(c.aplicar, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));

    const QStringList log = c.log->Linhas();
    // Three lines for the database, the summary at index 3 and the failure to save at index 4.
    ASSERT_EQ(log.size(), 5) << log.join('\n').toStdString();
    EXPECT_EQ(log[3], kSucessoTodas);
    EXPECT_TRUE(log[4].startsWith(QString::fromUtf8("Não foi possível guardar o registo em [%1]: ").arg(pasta)))
        << log[4].toStdString();
    // Failing to keep the log brings up no box of its own and does not undo the update: the usual
    // success box is the only one, and the 109 brackets are in the database.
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
    // No run is needed here: the pane is emptied of anything written on opening and filled by
    // hand. The accents in the text and in the file's name show that neither is damaged on its way
    // to disk.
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
        // The proposed name is read before it is replaced by the test's own.
        proposto = caixa->selectedFiles().value(0);
        // selectFile leaves the name alone while its editor has the focus.
        auto* nome = caixa->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nome, nullptr);
        nome->setText(destino);
        static_cast<QDialog*>(caixa)->accept();
    });
    dialogo.start(10);

    // A scroll area gets its mouse and menu events through its viewport, so the event goes there,
    // with the same point in local and in screen coordinates.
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
    // More than two entries, with "Guardar registo…" the last, shows that it was added to Qt's
    // standard menu and did not replace it.
    EXPECT_GT(menu->actions().size(), 2);
    menu->close();
    // The action belongs to the menu, so no events are run between closing the menu and triggering
    // it, in case the menu is deleted once closed.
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

// After a run of two databases, one updated and one that cannot be
// reached, the page tells both as the pane told them: each row its path,
// company, outcome and the pane's lines of its turn, the rest of the pane
// below the table. Before the run only the text was offered.
TEST_F(RegistoJanela, APaginaDaUltimaExecucaoTemAsBasesComoOPainelAsMostrou)
{
    const QString inalcancavel = base_.Caminho() + QStringLiteral(".nao-existe");
    definicoes_.ListarBases({base_.Caminho(), inalcancavel});
    const auto janela = AbrirComRegisto("");
    const Controlos c(*janela);
    // An empty destination cancels the dialog; only the types it offered are wanted.
    const QStringList antes = GuardarComo(c, QString(), QString());
    EXPECT_EQ(antes, (QStringList{QStringLiteral("Registos (*.log)"), QStringLiteral("Todos os ficheiros (*)")}));

    QTest::mouseClick(c.aplicar, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));
    const QStringList log = c.log->Linhas();
    const QString destino = registos_.filePath(QString::fromUtf8("execução.html"));
    const QStringList tipos = GuardarComo(c, destino, kTipoPagina);
    // If no page was written, the text of the last box, where there is one, is printed as the
    // likely reason.
    ASSERT_TRUE(QFile::exists(destino)) << (Caixas().empty() ? std::string() : Caixas().back().texto.toStdString());

    EXPECT_EQ(tipos,
              (QStringList{QStringLiteral("Registos (*.log)"), kTipoPagina, QStringLiteral("Todos os ficheiros (*)")}));
    const PaginaRelatorio pagina = LerPaginaRelatorio(Ler(destino));
    ASSERT_TRUE(pagina.erro.isEmpty()) << pagina.erro.toStdString();
    EXPECT_TRUE(pagina.proibidos.isEmpty()) << pagina.proibidos.join(' ').toStdString();
    ASSERT_EQ(pagina.bases.size(), 2);
    // The pane: the first database's three lines, the four of the one not
    // reached, then the summary.
    ASSERT_EQ(log.size(), 9) << log.join('\n').toStdString();
    const LinhaPagina& atualizada = pagina.bases[0];
    EXPECT_EQ(atualizada.celulas.value(QStringLiteral("caminho")), base_.Caminho());
    EXPECT_EQ(atualizada.celulas.value(QStringLiteral("empresa")), kNomeA);
    EXPECT_EQ(atualizada.resultado, QStringLiteral("atualizada"));
    EXPECT_TRUE(atualizada.celulas.value(QStringLiteral("motivo")).isEmpty());
    // The nine lines are divided without overlap: 0 to 2 for the first database, 3 to 6 for the
    // second, and from 7 on those that belong to neither.
    EXPECT_EQ(atualizada.linhas, log.mid(0, 3));
    EXPECT_EQ(atualizada.linhas.value(2), kSucesso);
    const LinhaPagina& falhou = pagina.bases[1];
    EXPECT_EQ(falhou.celulas.value(QStringLiteral("caminho")), inalcancavel);
    // The connection failed before the company could be read, so the page puts this text in place
    // of a name.
    EXPECT_EQ(falhou.celulas.value(QStringLiteral("empresa")), QString::fromUtf8("(não foi possível ler)"));
    EXPECT_EQ(falhou.resultado, QStringLiteral("falhou"));
    EXPECT_EQ(falhou.linhas, log.mid(3, 4));
    EXPECT_EQ(falhou.linhas.value(0), QString::fromUtf8("Erro ao ligar à Base de Dados [%1]").arg(inalcancavel));
    EXPECT_TRUE(falhou.celulas.value(QStringLiteral("motivo")).contains(QStringLiteral("No such file or directory")));
    EXPECT_EQ(pagina.linhasGerais, log.mid(7));
    EXPECT_EQ(pagina.resumo.value(QStringLiteral("atualizada")), 1);
    EXPECT_EQ(pagina.resumo.value(QStringLiteral("falhou")), 1);
    EXPECT_EQ(pagina.resumo.value(QStringLiteral("total")), 2);
    EXPECT_TRUE(pagina.titulo.contains(QStringLiteral("2026011"))) << pagina.titulo.toStdString();
    EXPECT_FALSE(pagina.dados.value(QString::fromUtf8("Início")).isEmpty());
    EXPECT_FALSE(pagina.dados.value(QStringLiteral("Fim")).isEmpty());

    // The text type still writes the pane's lines.
    const QString texto = registos_.filePath(QStringLiteral("texto.log"));
    // Saved from the same run as the page, so the choice of type alone decides what is written.
    GuardarComo(c, texto, QStringLiteral("Registos (*.log)"));
    ASSERT_TRUE(Esperar([&] { return QFile::exists(texto); }, 10000));
    EXPECT_EQ(Ler(texto), Texto(log));
}

// A company name is outside text: escaped in the page, read back as it is.
TEST_F(RegistoJanela, ANomeDaEmpresaComMarcacaoNaPaginaEscapado)
{
    const QString nome = QStringLiteral("Lopes & Filhos <b>Norte</b> <script>alert(1)</script>");
    BasePayroll base(Empresa(nome));
    definicoes_.ListarBases({base.Caminho()});
    const auto janela = AbrirComRegisto("");
    const Controlos c(*janela);
    QTest::mouseClick(c.aplicar, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));
    const QString destino = registos_.filePath(QStringLiteral("pagina.html"));
    GuardarComo(c, destino, kTipoPagina);
    ASSERT_TRUE(Esperar([&] { return QFile::exists(destino); }, 10000));

    const QByteArray html = Ler(destino);
    // Looks for any raw script tag, so the page may not have one of its own either.
    EXPECT_FALSE(html.contains("<script")) << html.constData();
    EXPECT_FALSE(html.contains("<b>"));
    EXPECT_TRUE(html.contains("Lopes &amp; Filhos &lt;b&gt;Norte&lt;/b&gt; &lt;script&gt;"));
    const PaginaRelatorio pagina = LerPaginaRelatorio(html);
    ASSERT_TRUE(pagina.erro.isEmpty()) << pagina.erro.toStdString();
    ASSERT_EQ(pagina.bases.size(), 1);
    // Reading back the exact name shows that it was escaped once: escaped twice, "&" would come
    // back as "&amp;".
    EXPECT_EQ(pagina.bases[0].celulas.value(QStringLiteral("empresa")), nome);
    EXPECT_EQ(pagina.bases[0].resultado, QStringLiteral("atualizada"));
}

} // namespace
