// Stopping a run of three databases from the window: "Fechar" and the close
// box ask, and the answer decides. Each moment is held open by a slow trigger
// in the first database, so the question meets the run where the case says.
#include "CasosNomeados.h"
#include "JanelaTeste.h"

#include "ui/ResumoInterrompido.h"

#include <QCloseEvent>
#include <QTimer>
#include <algorithm>

namespace {

// Row conditions handed to ContarLinhas: kConjunto selects the set with id 2026011 in V_IRS2 and
// V_IRS2_EX, kLegado the 2026 rows of V_IRS.
const QString kConjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");
const QString kLegado = QStringLiteral("AA_CIVIL_IRS = 2026");
// The lines below are compared whole with the pane's, so a change of wording in the program must
// be made here too. This one is a prefix: the company's name follows it, as in kInicio +
// "Primeira".
const QString kInicio = QString::fromUtf8("Início da atualização da Base de dados ");
const QString kIntroduzir = QStringLiteral("A introduzir nova Tabela de IRS 2026011");
const QString kSucesso = QStringLiteral("Base de Dados atualizada com sucesso.");

// A loop of PSQL that keeps the engine busy for about n / 15 000 000 s.
QString Ciclo(int n)
{
    // Callers put a condition into the loop by replacing the text "BEGIN WHILE". Reword it here
    // and their replace finds nothing, which leaves the trigger slow for every row or attachment.
    return QStringLiteral("DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO i = i + 1; END").arg(n);
}

// One value settles three things that must agree: where Abrandar puts the slow trigger, which log
// line Sinal waits for, and what the log and the databases should hold afterwards.
enum class Momento {
    Antes, // the first database's attachment is slow, before anything is read
    AMeio, // its legacy rows are slow, after its first COMMIT
    Entre, // its detach is slow, after its success
};

enum class Resposta { Sim, Nao };

struct CasoParagem {
    const char* nome;
    Momento momento;
    Resposta resposta;
};

// Three databases, listed in the order in which the run takes them. The TEST_F tests share this
// fixture with the parameterised ones but must not call GetParam, which has a value only in
// TEST_P.
class Paragem : public Janela, public ::testing::WithParamInterface<CasoParagem> {
protected:
    Paragem()
    {
        // These names reach the pane at the end of the kInicio lines, which is how the tests tell
        // which database the run is on.
        for (const char* nome : {"Primeira", "Segunda", "Terceira"})
            bases_.push_back(std::make_unique<BasePayroll>(Empresa(QString::fromLatin1(nome))));
        definicoes_.ListarBases(Caminhos());
    }

    QStringList Caminhos() const
    {
        QStringList caminhos;
        for (const auto& base : bases_)
            caminhos << base->Caminho();
        return caminhos;
    }

    // The first database slowed where the moment is; a run answered "Não"
    // must still end soon, so its legacy rows are only a little slow.
    void Abrandar(Momento momento, bool depressa) const
    {
        const BasePayroll& primeira = *bases_.front();
        switch (momento) {
        case Momento::Antes:
            // With the sequence only the first attachment after the trigger is slow, so the counts
            // taken later do not wait. At the rate given for Ciclo, 45,000,000 turns last about 3
            // s, time enough to ask without a log line to wait for.
            primeira.Executar(QStringLiteral("CREATE SEQUENCE G_LENTO"));
            primeira.Executar(
                QStringLiteral("CREATE TRIGGER LIGAR_LENTO ON CONNECT AS ")
                + Ciclo(45000000).replace(QStringLiteral("BEGIN WHILE"),
                                          QStringLiteral("BEGIN IF (GEN_ID(G_LENTO, 1) = 1) THEN WHILE")));
            break;
        case Momento::AMeio:
            // The trigger fires once for each row inserted with AA_CIVIL_IRS = 2026. For some
            // sixty rows, 300,000 turns each come to little more than a second in all, while
            // 15,000,000 each would take about a minute, so a stop surely falls among them.
            primeira.Executar(QStringLiteral("CREATE TRIGGER V_IRS_LENTO FOR V_IRS BEFORE INSERT AS ")
                              + Ciclo(depressa ? 300000 : 15000000)
                                    .replace(QStringLiteral("BEGIN WHILE"),
                                             QStringLiteral("BEGIN IF (NEW.AA_CIVIL_IRS = 2026) THEN WHILE")));
            break;
        case Momento::Entre:
            // A detachment is not cancelled: well inside the stop's 5 s,
            // however loaded the machine, or the stop gives the run up.
            primeira.Executar(QStringLiteral("CREATE SEQUENCE G_LENTO"));
            // EXISTS comes first so that a detach made before the set is written does not use up
            // the sequence's 1, since Firebird stops at the first false operand of AND. The detach
            // after the success takes that 1 and is slow; the test's own later ones pass quickly.
            primeira.Executar(
                QStringLiteral("CREATE TRIGGER DESLIGAR_LENTO ON DISCONNECT AS ")
                + Ciclo(15000000).replace(
                    QStringLiteral("BEGIN WHILE"),
                    QStringLiteral("BEGIN IF (EXISTS (SELECT 1 FROM V_IRS2 WHERE ID_TBLIRS2_IRS = 2026011) "
                                   "AND GEN_ID(G_LENTO, 1) = 1) THEN WHILE")));
            break;
        }
    }

    // The log line after which the question is asked; none: at once.
    static QString Sinal(Momento momento)
    {
        // An empty string tells the test not to wait: during the slow attachment there is no line
        // in the pane to wait for.
        switch (momento) {
        case Momento::Antes:
            return {};
        case Momento::AMeio:
            return kIntroduzir;
        case Momento::Entre:
            return kSucesso;
        }
        return {};
    }

    // The counts of a whole update: 1 row in V_IRS2, 109 in V_IRS2_EX and 60 legacy rows. All
    // three are needed, because the set is committed before the legacy rows and can be there
    // without them.
    bool Completa(const BasePayroll& base) const
    {
        return base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto) == 1
               && base.ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto) == 109
               && base.ContarLinhas(QStringLiteral("V_IRS"), kLegado) == 60;
    }
    // The state a test database starts in: V_IRS2 has no row at all, so no condition is given, and
    // V_IRS already has 2 rows for 2026.
    bool Intocada(const BasePayroll& base) const
    {
        return base.ContarLinhas(QStringLiteral("V_IRS2")) == 0
               && base.ContarLinhas(QStringLiteral("V_IRS"), kLegado) == 2;
    }

    QString NaoAtualizada(int i) const
    {
        return QString::fromUtf8("A Base de Dados [%1] não foi atualizada.").arg(bases_[i]->Caminho());
    }

    // Held by pointer, so a database stays at the same address while the vector grows.
    std::vector<std::unique_ptr<BasePayroll>> bases_;
};

TEST_P(Paragem, AsRespostasDaPerguntaEmCadaMomento)
{
    const CasoParagem& caso = GetParam();
    // A run answered "Não" goes on to its end, so it gets the shorter loop.
    Abrandar(caso.momento, caso.resposta == Resposta::Nao);
    const auto janela = Abrir();
    const Controlos c(*janela);
    ASSERT_TRUE(c.todas->isChecked());

    // They start as true, the opposite of what is expected, so the checks below also fail if the
    // question never appeared.
    bool aplicarAtivo = true, todasAtiva = true, basesAtivo = true;
    QStringList logAoPerguntar;
    // One answer for each box, in the order they appear: the question, then the box that closes
    // the run. The controls and the log are sampled inside the first, while the question is open
    // and the run still going.
    Responder({[&](QMessageBox& caixa) {
                   aplicarAtivo = c.aplicar->isEnabled();
                   todasAtiva = c.todas->isEnabled();
                   basesAtivo = c.bases->isEnabled();
                   logAoPerguntar = c.log->Linhas();
                   if (caso.resposta == Resposta::Sim)
                       Tecla(Qt::Key_Return)(caixa);
                   else
                       Tecla(Qt::Key_Escape)(caixa);
               },
               Tecla(Qt::Key_Return)});
    QTest::mouseClick(c.aplicar, Qt::LeftButton);
    ASSERT_TRUE(janela->EmExecucao());
    const QString sinal = Sinal(caso.momento);
    if (!sinal.isEmpty()) {
        ASSERT_TRUE(Esperar([&] { return c.log->Linhas().contains(sinal); }));
    }
    // A click on a disabled button does nothing and raises no error, so this is checked first;
    // "Fechar" has to stay usable during the run.
    ASSERT_TRUE(c.fechar->isEnabled());
    QTest::mouseClick(c.fechar, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));
    // The closing box may come only after the run is reported as ended, so it gets a wait of its
    // own.
    ASSERT_TRUE(Esperar([&] { return Caixas().size() == 2; }));
    Ocioso();

    const CaixaVista& pergunta = Caixas()[0];
    EXPECT_EQ(pergunta.titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(pergunta.texto, PerguntaInterromper());
    EXPECT_EQ(pergunta.botoes, (QStringList{"&Sim", QString::fromUtf8("&Não")}));
    EXPECT_EQ(pergunta.icone, QMessageBox::Warning);
    EXPECT_FALSE(aplicarAtivo);
    EXPECT_FALSE(todasAtiva);
    EXPECT_FALSE(basesAtivo);
    if (!sinal.isEmpty()) {
        EXPECT_TRUE(logAoPerguntar.contains(sinal));
    }
    // Either answer, the window stays.
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(janela->Conexao().Aberta());

    const QStringList log = c.log->Linhas();
    // "Não" must leave no trace: three successes in the log and three complete databases, as if
    // nothing had been asked.
    if (caso.resposta == Resposta::Nao) {
        EXPECT_EQ(Caixas()[1].texto, kSucessoTodas);
        EXPECT_EQ(log.count(kSucesso), 3) << log.join('\n').toStdString();
        for (const auto& base : bases_)
            EXPECT_TRUE(Completa(*base));
    } else {
        const QString primeira = bases_[0]->Caminho();
        QStringList esperado;
        int sucessos = 0;
        // Counts the databases without a success, the one that was interrupted included. It is 3
        // unless the first had finished before the stop.
        int naoAtualizadas = 3;
        switch (caso.momento) {
        case Momento::Antes:
            // An attachment is not cancelled: the stop is met at the script's start.
            esperado = {kInicio + "Primeira", kIntroduzir,
                        QString::fromUtf8("Atualização interrompida: o trabalho por confirmar da Base de Dados [%1] "
                                          "foi desfeito.")
                            .arg(primeira)};
            EXPECT_TRUE(Intocada(*bases_[0]));
            break;
        case Momento::AMeio: {
            esperado = {kInicio + "Primeira", kIntroduzir,
                        QString::fromUtf8("Atualização interrompida: o trabalho por confirmar da Base de Dados [%1] "
                                          "foi desfeito.")
                            .arg(primeira)};
            // At its first COMMIT: the header and brackets, none of the legacy rows.
            const BasePayroll& base = *bases_[0];
            EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS"), kLegado), 2);
            // The awaited line only tells that the work has begun, so the stop may land on either
            // side of the first COMMIT. Before it there are no brackets and no header, after it
            // 109 and 1; any other number would mean that the two were not committed together.
            const qint64 escaloes = base.ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto);
            EXPECT_TRUE(escaloes == 0 || escaloes == 109) << escaloes;
            EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), escaloes == 0 ? 0 : 1);
            break;
        }
        case Momento::Entre:
            // The first database was already a success, so nothing is undone and the stop line
            // names the second, the one the run did not start.
            esperado = {
                kInicio + "Primeira", kIntroduzir, kSucesso,
                QString::fromUtf8("Atualização interrompida antes da Base de Dados [%1].").arg(bases_[1]->Caminho())};
            EXPECT_TRUE(Completa(*bases_[0]));
            sucessos = 1;
            naoAtualizadas = 2;
            break;
        }
        // Starts at the first database without a success: 3 - 3 = 0 lists all three, 3 - 2 = 1
        // lists the second and third.
        for (int i = 3 - naoAtualizadas; i < 3; ++i)
            esperado << NaoAtualizada(i);
        const QString resumo =
            QString::fromUtf8("Atualização interrompida: %1 Base(s) de Dados atualizada(s) com sucesso, 0 com erros, "
                              "%2 não atualizada(s).")
                .arg(sucessos)
                .arg(naoAtualizadas);
        esperado << resumo;
        EXPECT_EQ(log, esperado) << log.join(u'\n').toStdString();
        EXPECT_EQ(Caixas()[1].texto, resumo);
        EXPECT_EQ(Caixas()[1].titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(Caixas()[1].botoes, QStringList{"OK"});
        EXPECT_TRUE(Intocada(*bases_[1]));
        EXPECT_TRUE(Intocada(*bases_[2]));
    }

    // After the run "Fechar" closes the window, and asks nothing.
    EXPECT_TRUE(c.aplicar->isEnabled());
    // The same button that asked during the run now closes directly; the count of boxes staying at
    // 2 shows that no third one came up.
    QTest::mouseClick(c.fechar, Qt::LeftButton);
    EXPECT_TRUE(Esperar([&] { return !janela->isVisible(); }));
    EXPECT_EQ(Caixas().size(), 2u);
}

// Each moment is paired with both answers, which makes six cases.
INSTANTIATE_TEST_SUITE_P(Momentos, Paragem,
                         ::testing::Values(CasoParagem{"antes_sim", Momento::Antes, Resposta::Sim},
                                           CasoParagem{"antes_nao", Momento::Antes, Resposta::Nao},
                                           CasoParagem{"a_meio_sim", Momento::AMeio, Resposta::Sim},
                                           CasoParagem{"a_meio_nao", Momento::AMeio, Resposta::Nao},
                                           CasoParagem{"entre_sim", Momento::Entre, Resposta::Sim},
                                           CasoParagem{"entre_nao", Momento::Entre, Resposta::Nao}),
                         NomeDoCaso);

// The question waits while the run goes on: the close box asks during the
// first database, and the run reaches the third before "Sim" is pressed;
// with no answer at all the question goes when the run ends.
TEST_F(Paragem, APerguntaEsperaEnquantoAExecucaoContinua)
{
    Abrandar(Momento::AMeio, true);
    // The third database gets the long loop, so "Sim", pressed as soon as its work begins, still
    // finds legacy rows to be inserted. The first has the short one, since the run must get past
    // it while the question stays open.
    bases_[2]->Executar(QStringLiteral("CREATE TRIGGER V_IRS_LENTO FOR V_IRS BEFORE INSERT AS ")
                        + Ciclo(15000000).replace(QStringLiteral("BEGIN WHILE"),
                                                  QStringLiteral("BEGIN IF (NEW.AA_CIVIL_IRS = 2026) THEN WHILE")));
    const auto janela = Abrir();
    const Controlos c(*janela);
    const QString terceira = kInicio + "Terceira";
    Responder({[&](QMessageBox& caixa) {
                   // The run writes kIntroduzir once for each database, so a count of 3 means the
                   // third is under way. If that never comes, no key is pressed and the question
                   // stays unanswered.
                   if (Esperar([&] {
                           return c.log->Linhas().contains(kIntroduzir) && c.log->Linhas().contains(terceira)
                                  && c.log->Linhas().count(kIntroduzir) == 3;
                       }))
                       Tecla(Qt::Key_Return)(caixa);
               },
               Tecla(Qt::Key_Return)});
    QTest::mouseClick(c.aplicar, Qt::LeftButton);
    ASSERT_TRUE(Esperar([&] { return c.log->Linhas().contains(kIntroduzir); }));
    // The window manager's close box: a close event, as Alt+F4 sends.
    QCloseEvent fecho;
    QApplication::sendEvent(janela.get(), &fecho);
    // sendEvent returns once the window has handled the event. Left unaccepted, it does not close
    // the window, whatever the answer to the question.
    EXPECT_FALSE(fecho.isAccepted());
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));
    ASSERT_TRUE(Esperar([&] { return Caixas().size() == 2; }));

    EXPECT_EQ(Caixas()[0].texto, PerguntaInterromper());
    EXPECT_TRUE(Completa(*bases_[0]));
    EXPECT_TRUE(Completa(*bases_[1]));
    // Only the legacy rows are checked here: the stop undoes them, while the set in V_IRS2 may
    // already have been committed.
    EXPECT_EQ(bases_[2]->ContarLinhas(QStringLiteral("V_IRS"), kLegado), 2);
    EXPECT_EQ(
        c.log->Linhas().mid(c.log->Linhas().size() - 2),
        (QStringList{NaoAtualizada(2),
                     QString::fromUtf8("Atualização interrompida: 2 Base(s) de Dados atualizada(s) com sucesso, 0 "
                                       "com erros, 1 não atualizada(s).")}));
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(Paragem, SemRespostaAPerguntaSaiQuandoAExecucaoAcaba)
{
    Abrandar(Momento::AMeio, true);
    const auto janela = Abrir();
    const Controlos c(*janela);
    bool perguntaVisivel = false;
    // The first answer notes the question and presses nothing, so only the end of the run can take
    // it away; the second is for the closing box.
    Responder({[&](QMessageBox&) { perguntaVisivel = true; }, Tecla(Qt::Key_Return)});
    QTest::mouseClick(c.aplicar, Qt::LeftButton);
    ASSERT_TRUE(Esperar([&] { return c.log->Linhas().contains(kIntroduzir); }));
    QTest::mouseClick(c.fechar, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));
    ASSERT_TRUE(Esperar([&] { return Caixas().size() == 2; }));
    Ocioso();

    EXPECT_TRUE(perguntaVisivel);
    EXPECT_EQ(Caixas()[1].texto, kSucessoTodas);
    // No modal window is left, so the unanswered question has closed by itself.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (const auto& base : bases_)
        EXPECT_TRUE(Completa(*base));
    EXPECT_TRUE(janela->isVisible());
}

} // namespace

namespace {

// The disabled selector shows the database in progress, the panel its
// company once read; afterwards both show again what they showed.
TEST_F(Paragem, OSeletorEOPainelSeguemAExecucaoEVoltamAoQueMostravam)
{
    // All three are slowed a little, so each stays in progress for many of the 5 ms samples taken
    // below and none can slip by unseen.
    for (const auto& base : bases_)
        base->Executar(QStringLiteral("CREATE TRIGGER V_IRS_LENTO FOR V_IRS BEFORE INSERT AS ")
                       + Ciclo(300000).replace(QStringLiteral("BEGIN WHILE"),
                                               QStringLiteral("BEGIN IF (NEW.AA_CIVIL_IRS = 2026) THEN WHILE")));
    const auto janela = Abrir();
    const Controlos c(*janela);
    // What the window must go back to afterwards: the first path and an empty company.
    ASSERT_EQ(c.bases->Texto(), bases_[0]->Caminho());
    ASSERT_TRUE(c.entidade->Legenda().isEmpty());

    QList<QStringList> vistos;
    QTimer amostra;
    QObject::connect(&amostra, &QTimer::timeout, [&] {
        const QStringList agora{c.bases->Texto(), c.bases->TextoMostrado(), c.entidade->Legenda(),
                                c.bases->isEnabled() ? "ativo" : "inativo"};
        // Only changes are kept, and only during the run, so vistos is the sequence of states the
        // operator saw, without repeats in a row.
        if (janela->EmExecucao() && (vistos.isEmpty() || vistos.last() != agora))
            vistos << agora;
    });
    amostra.start(5);
    QTest::mouseClick(c.aplicar, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));
    amostra.stop();

    const char* const nomes[] = {"Primeira", "Segunda", "Terceira"};
    qsizetype desde = 0;
    for (int i = 0; i < 3; ++i) {
        const QStringList esperado{bases_[i]->Caminho(), bases_[i]->Caminho(), QString::fromLatin1(nomes[i]),
                                   "inativo"};
        // Searching from the previous match makes the three databases appear in order. A state not
        // found gives -1, which fails the check, and max then keeps desde from going negative,
        // which indexOf would count from the end of the list.
        const qsizetype onde = vistos.indexOf(esperado, desde);
        EXPECT_GE(onde, desde) << nomes[i];
        desde = std::max(desde, onde);
    }
    for (const QStringList& visto : vistos)
        EXPECT_EQ(visto.last(), "inativo");
    EXPECT_EQ(c.bases->Texto(), bases_[0]->Caminho());
    EXPECT_TRUE(c.entidade->Legenda().isEmpty());
    EXPECT_FALSE(c.bases->isEnabled());
    EXPECT_TRUE(c.todas->isChecked());
    EXPECT_FALSE(janela->Conexao().Aberta());
    for (const auto& base : bases_)
        EXPECT_TRUE(Completa(*base));
}

// One database, chosen and connected: its company shows again after the run.
TEST_F(Janela, UmaBaseEscolhidaMostraDeNovoASuaEmpresaDepoisDaExecucao)
{
    BasePayroll base(Empresa(kNomeA));
    definicoes_.ListarBases({base.Caminho()});
    const auto janela = Abrir();
    const Controlos c(*janela);
    // A single listed database is connected as the window opens, with no click on "Todas".
    ASSERT_EQ(c.entidade->Legenda(), kNomeA);
    QTest::mouseClick(c.aplicar, Qt::LeftButton);
    ASSERT_TRUE(EsperarFimDaExecucao(*janela));
    EXPECT_EQ(c.entidade->Legenda(), kNomeA);
    EXPECT_EQ(c.bases->Texto(), base.Caminho());
    EXPECT_TRUE(c.bases->isEnabled());
}

} // namespace
