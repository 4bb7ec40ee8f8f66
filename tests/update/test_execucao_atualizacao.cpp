/*
 * Runs whole updates against test payroll databases and checks what they leave behind: log lines,
 * message boxes, stored rows and a closed connection. A test typically builds an Execucao, adjusts
 * its view, connection or log recorder, and then calls Executar, which gives the view the
 * components and the log destination and lets it drive the update. One test goes round the view
 * and calls ExecutarAtualizacao with a request and an observer. Rows are counted through the
 * BasePayroll objects, so the checks do not depend on the connection the run used. The setup must
 * be complete before Executar, since the run is over when that call returns or throws.
 */
#include "update/ExecucaoAtualizacao.h"
#include "Gravadores.h"
#include "shell/Interrupcao.h"
#include "MontagemScripts.h"
#include "PortaLocal.h"
#include "VistaTeste.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Several payroll databases and the window's components, configured from the
// first database (all of them are local).
struct Execucao {
    // Needs at least one variant, because the connection is configured from bases.front().
    explicit Execucao(std::vector<VariantePayroll> variantes)
    {
        for (const VariantePayroll& v : variantes)
            bases.push_back(std::make_unique<BasePayroll>(v));
        bases.front()->Configurar(IBConn);
        // Paths go in by the order of bases, so index i names the same database in both lists
        // until a test changes one of them.
        for (const auto& base : bases)
            vista.caminhos << base->Caminho();
        // The first path is the view's default text: a test that sets neither todas nor another
        // text updates bases[0].
        if (!vista.caminhos.isEmpty())
            vista.texto = vista.caminhos.front();
    }

    void Executar()
    {
        // Built anew at each call from the linhas pointer, so a test that points it at another
        // recorder before calling Executar gets the run's lines there.
        const DestinoLog destino{*linhas, g.caixas};
        ComponentesAtualizacao componentes{IBConn, qryGeral, QStringLiteral("suporte@exemplo.pt"), interrupcao, destino};
        vista.Aplicar(componentes);
    }

    // Counts the row of set 2026011 in database i: 1 when the set is installed, 0 when it is not.
    // It asks the database object and not IBConn, which a finished run leaves closed.
    qint64 Conjuntos(std::size_t i) const
    {
        return bases[i]->ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011"));
    }

    Gravadores g;
    // Declared before IBConn and qryGeral, so on destruction the query and the connection go
    // first, while the databases they may refer to still exist.
    std::vector<std::unique_ptr<BasePayroll>> bases;
    // Must stay above qryGeral, whose initialiser takes this connection and its default
    // transaction.
    Ligacao IBConn;
    Consulta qryGeral{IBConn, IBConn.TransacaoPadrao()};
    VistaTeste vista;
    PedidoInterrupcao interrupcao;
    LinhasDeLog* linhas = &g.linhas; // where the run's lines go
};

// A prefix: the company name follows straight after it, so the trailing space is part of the
// expected text.
const QString kInicio = QString::fromUtf8("Início da atualização da Base de dados ");
const QString kEmpresa = QStringLiteral("Empresa de Teste, Lda.");
const QString kIntroduzir = QStringLiteral("A introduzir nova Tabela de IRS 2026011");
const QString kSucesso = QStringLiteral("Base de Dados atualizada com sucesso.");
const QString kTodas = QStringLiteral("Todas as Bases de Dados atualizadas com sucesso.");

// What follows the run's line for a file that is not there: the client's
// reason, line by line.
QStringList RazaoFicheiroEmFalta(const QString& caminho)
{
    // The path is quoted inside the first line, so the caller must pass exactly the one the view
    // was given.
    return {QStringLiteral("I/O error during \"open\" operation for file \"%1\"").arg(caminho),
            QStringLiteral("Error while trying to open file"), QStringLiteral("No such file or directory")};
}

TEST(ExecucaoAtualizacao, UmaBaseNovaAcabaNaCaixaDeInformacao)
{
    Execucao e({VariantePayroll{}});
    // A leftover line that the exact comparison below leaves out: the run has to clear the log
    // before it writes.
    e.g.linhas.Adicionar(QStringLiteral("linha de uma execução anterior"));

    e.Executar();

    EXPECT_EQ(e.g.linhas.linhas, (QStringList{kInicio + kEmpresa, kIntroduzir, kSucesso, kTodas}));
    ASSERT_EQ(e.g.caixas.caixas.size(), 1u);
    // The recorder keeps the kind of box as a letter. In these tests 'I' goes with a full success,
    // 'A' with a partial one, with nothing to update or with a question, and 'E' with no database
    // updated.
    EXPECT_EQ(e.g.caixas.caixas[0].tipo, 'I');
    EXPECT_EQ(e.g.caixas.caixas[0].mensagem, kTodas);
    EXPECT_EQ(e.Conjuntos(0), 1);
    EXPECT_FALSE(e.IBConn.Aberta());
}

TEST(ExecucaoAtualizacao, TodasAsBasesComASegundaInacessivelAcabamNoAviso)
{
    Execucao e({VariantePayroll{}, VariantePayroll{}, VariantePayroll{}});
    // The missing file takes the middle place, so database 2 shows that the run goes on after a
    // failure and database 0 that earlier work stays. Only the view's path changes; bases[1] keeps
    // its own file.
    const QString inalcancavel = e.bases[1]->Caminho() + QStringLiteral(".nao-existe");
    e.vista.caminhos[1] = inalcancavel;
    e.vista.todas = true;

    e.Executar();

    // Three databases with one failure give 2 and 1. The box joins both sentences with CR LF in
    // one message, while the log takes them as two separate lines.
    const QString aviso = QStringLiteral("2 Base(s) de Dados atualizada(s) com successo\r\n"
                                         "Occorreram erros em 1 Base(s) de Dados");
    EXPECT_EQ(e.g.linhas.linhas,
              (QStringList{kInicio + kEmpresa, kIntroduzir, kSucesso,
                           QString::fromUtf8("Erro ao ligar à Base de Dados [%1]").arg(inalcancavel)}
               + RazaoFicheiroEmFalta(inalcancavel)
               + QStringList{kInicio + kEmpresa, kIntroduzir, kSucesso, "2 Base(s) de Dados atualizada(s) com successo",
                             "Occorreram erros em 1 Base(s) de Dados"}));
    ASSERT_EQ(e.g.caixas.caixas.size(), 1u);
    EXPECT_EQ(e.g.caixas.caixas[0].tipo, 'A');
    EXPECT_EQ(e.g.caixas.caixas[0].mensagem, aviso);
    EXPECT_EQ(e.g.caixas.caixas[0].botoes, BotoesDialogo{BotaoDialogo::mbOK}.Bits());
    EXPECT_EQ(e.Conjuntos(0), 1);
    EXPECT_EQ(e.Conjuntos(2), 1);
    EXPECT_FALSE(e.IBConn.Aberta());
}

// A server that drops the SYNs fails its database at the tool's limit, as a
// server that refuses does at once: the same log and box, and a line more
// that names the server and the limit.
TEST(ExecucaoAtualizacao, ServidorQueNaoRespondeAoSynFalhaNoTempoLimiteComoUmQueRecusa)
{
    // Seconds. It sets the limit of the connection and also the expected wording and time bounds
    // further down, where the "2 s" of the log text is written out by hand and must change with
    // it.
    constexpr int kTempoLimite = 2;
    struct Resultado {
        QStringList linhas;
        std::vector<GravadorCaixas::Caixa> caixas;
        qint64 ms = 0;
    };
    // Each call has its own port and database, so the two behaviours cannot affect one another.
    // The port is declared before the Execucao and therefore outlives it, keeping its behaviour
    // for the whole run.
    const auto executar = [](PortaLocal::Comportamento comportamento) {
        const PortaLocal porta(comportamento);
        Execucao e({VariantePayroll{}});
        // Turns the connection that the constructor configured into a TCP one aimed at the local
        // port. The database path is left alone, which is why the log still names the file.
        ParametrosLigacao& p = e.IBConn.Parametros();
        p.protocolo = Protocolo::cpTCP_IP;
        p.servidor = QStringLiteral("127.0.0.1/%1").arg(porta.Porta());
        p.tempoLimiteSegundos = kTempoLimite;
        QElapsedTimer relogio;
        relogio.start();
        e.Executar();
        // Checked here because the Execucao, its database and its recorders are gone once the
        // lambda returns; the lines and boxes are copied out for the comparisons.
        EXPECT_FALSE(e.IBConn.Aberta());
        EXPECT_EQ(e.Conjuntos(0), 0);
        // The clock is read after the row count above, so ms holds slightly more than the run
        // itself.
        return Resultado{e.g.linhas.linhas, e.g.caixas.caixas, relogio.elapsed()};
    };

    const Resultado recusa = executar(PortaLocal::Comportamento::Recusa);
    const Resultado semResposta = executar(PortaLocal::Comportamento::IgnoraSyn);

    // The run's line, the client's two lines of reason, the server's
    // silence, the summary.
    ASSERT_EQ(semResposta.linhas.size(), 5);
    EXPECT_TRUE(semResposta.linhas[0].startsWith(QString::fromUtf8("Erro ao ligar à Base de Dados [")))
        << semResposta.linhas[0].toStdString();
    EXPECT_EQ(semResposta.linhas[2], QStringLiteral("Failed to establish a connection."));
    EXPECT_TRUE(semResposta.linhas[3].startsWith(QStringLiteral("O servidor 127.0.0.1/")))
        << semResposta.linhas[3].toStdString();
    EXPECT_TRUE(semResposta.linhas[3].endsWith(QString::fromUtf8(" não respondeu em 2 s; a ligação foi cortada.")))
        << semResposta.linhas[3].toStdString();
    EXPECT_EQ(semResposta.linhas[4], QStringLiteral("Nenhuma Base de Dados foi atualizada com sucesso."));
    ASSERT_EQ(semResposta.caixas.size(), 1u);
    EXPECT_EQ(semResposta.caixas[0].tipo, 'E');
    // The box repeats the last log line, the summary, and not the reason for the failure.
    EXPECT_EQ(semResposta.caixas[0].mensagem, semResposta.linhas[4]);
    // The paths differ (each run has a database of its own): the rest not.
    ASSERT_EQ(recusa.linhas.size(), 4);
    EXPECT_EQ(recusa.linhas.mid(1, 2), semResposta.linhas.mid(1, 2));
    EXPECT_EQ(recusa.linhas[3], semResposta.linhas[4]);
    ASSERT_EQ(recusa.caixas.size(), 1u);
    EXPECT_EQ(recusa.caixas[0].tipo, semResposta.caixas[0].tipo);
    EXPECT_EQ(recusa.caixas[0].mensagem, semResposta.caixas[0].mensagem);
    // With a limit of 2 s the run must take at least 1990 ms, which shows that it waited, and at
    // most 12000 ms, which shows that the limit cut the wait short.
    EXPECT_GE(semResposta.ms, kTempoLimite * 1000 - 10);
    EXPECT_LE(semResposta.ms, (kTempoLimite + 10) * 1000);
}

TEST(ExecucaoAtualizacao, UmaBaseQueJaTemOConjuntoContaComoFalhada)
{
    // The set is already in the database and overwriting is not asked for, so the run must refuse
    // it instead of replacing it.
    VariantePayroll comConjunto;
    comConjunto.comConjunto2026011 = true;
    Execucao e({comConjunto});

    e.Executar();

    // The start line, the notice that the table exists, the reason for the refusal and the
    // summary.
    ASSERT_EQ(e.g.linhas.linhas.size(), 4);
    EXPECT_EQ(e.g.linhas.linhas.mid(0, 2),
              (QStringList{kInicio + kEmpresa, QString::fromUtf8("Tabela de IRS 2026011 já existe.")}));
    // Only the end of the reason is compared; the text before the semicolon may vary without
    // failing the test.
    EXPECT_TRUE(e.g.linhas.linhas[2].endsWith(
        QString::fromUtf8("; nada foi alterado: para a reinstalar, use atualizar-irs-consola --sobrepor.")))
        << e.g.linhas.linhas[2].toStdString();
    EXPECT_EQ(e.g.linhas.linhas[3], "Nenhuma Base de Dados foi atualizada com sucesso.");
    ASSERT_EQ(e.g.caixas.caixas.size(), 1u);
    EXPECT_EQ(e.g.caixas.caixas[0].tipo, 'E');
    EXPECT_FALSE(e.IBConn.Aberta());
}

TEST(ExecucaoAtualizacao, UmaVerificacaoQueFalhaVaiParaOLogComASuaMensagemEAExecucaoSegue)
{
    // The faulty database comes first, so the second one, which is complete, proves that the run
    // continues.
    VariantePayroll semTabelaModulo;
    semTabelaModulo.semTabelaModulo = true;
    Execucao e({semTabelaModulo, VariantePayroll{}});
    e.vista.todas = true;

    e.Executar();

    // The first database's start line plus the last five lines make six, so the slice taken from
    // the end cannot reach back to index 0 and mistake that line for the second database's.
    ASSERT_GE(e.g.linhas.linhas.size(), 6);
    EXPECT_EQ(e.g.linhas.linhas[0], kInicio + kEmpresa);
    // Searched in the joined log, because the server's message may be spread over several lines.
    EXPECT_TRUE(e.g.linhas.linhas.join('\n').contains(QStringLiteral("NTQ$MODULE")));
    // The last five lines are the second database's three and the two of the summary; starting at
    // size - 5 and taking 3 leaves the summary out.
    EXPECT_EQ(e.g.linhas.linhas.mid(e.g.linhas.linhas.size() - 5, 3), (QStringList{kInicio + kEmpresa, kIntroduzir, kSucesso}));
    ASSERT_EQ(e.g.caixas.caixas.size(), 1u);
    EXPECT_EQ(e.g.caixas.caixas[0].tipo, 'A');
    EXPECT_EQ(e.Conjuntos(1), 1);
    EXPECT_FALSE(e.IBConn.Aberta());
}

// Neither rollback nor close works on a connection the server dropped in
// the middle of the script; the next database still gets its own. The
// failing close is logged, and the database counts once.
TEST(ExecucaoAtualizacao, UmaLigacaoDerrubadaDuranteOScriptNaoAfetaABaseSeguinte)
{
    Execucao e({VariantePayroll{}, VariantePayroll{}});
    e.vista.todas = true;
    bool derrubada = false;
    // Called by the run between statements. std::exchange returns the old flag and sets it, so the
    // first call drops the connection and later ones return at once.
    e.vista.entreInstrucoes = [&e, &derrubada] {
        if (std::exchange(derrubada, true))
            return;
        // Deleting a row of MON$ATTACHMENTS makes Firebird end that attachment. The condition
        // spares the system's attachments and the one that issues the DELETE, which leaves the
        // run's connection as the target.
        e.bases[0]->Executar(QStringLiteral(
            "DELETE FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    };

    e.Executar();

    const QStringList& linhas = e.g.linhas.linhas;
    // Through a server the client detaches a dropped attachment without a
    // fault: only the embedded engine's close fails.
    EXPECT_EQ(linhas.count(QString::fromUtf8("Erro ao ligar à Base de Dados [%1]").arg(e.bases[0]->Caminho())),
              kMotorEmbutido ? 1 : 0)
        << linhas.join('\n').toStdString();
    // The second path would appear in a connection error, so its absence shows that the fault did
    // not carry over to the next database.
    EXPECT_FALSE(linhas.join('\n').contains(e.bases[1]->Caminho())) << linhas.join('\n').toStdString();
    ASSERT_GE(linhas.size(), 5);
    EXPECT_EQ(linhas.mid(linhas.size() - 5, 3), (QStringList{kInicio + kEmpresa, kIntroduzir, kSucesso}));
    // The number of boxes is left open here; what matters is that the summary's is the last.
    ASSERT_FALSE(e.g.caixas.caixas.empty());
    EXPECT_EQ(e.g.caixas.caixas.back().tipo, 'A');
    EXPECT_EQ(e.g.caixas.caixas.back().mensagem, QStringLiteral("1 Base(s) de Dados atualizada(s) com successo\r\n"
                                                                 "Occorreram erros em 1 Base(s) de Dados"));
    // The connection fell before the script's first COMMIT, so nothing of the set remains in the
    // first database.
    EXPECT_EQ(e.Conjuntos(0), 0);
    EXPECT_EQ(e.Conjuntos(1), 1);
    EXPECT_FALSE(e.IBConn.Aberta());
}

// The server drops the connection once the database's final commit has
// succeeded, with a read of the connection still open (a detach alone
// reports no network error): the close fails and is logged, and the
// database counts as what its commit made it, a success.
TEST(ExecucaoAtualizacao, UmFechoQueFalhaDepoisDoUltimoCommitNaoDesfazOSucesso)
{
    Execucao e({VariantePayroll{}});
    // A recorder that also acts: the success line is the signal that the final commit is done, and
    // the connection is cut from inside the logging call, before the run gets to close it.
    struct Derrubar : GravadorLinhas {
        void Adicionar(const QString& linha) override
        {
            // Recorded first, so the success line is in the log before the lines that the cut
            // causes.
            GravadorLinhas::Adicionar(linha);
            if (linha != kSucesso)
                return;
            ligacao->TransacaoPadrao().IniciarSeInativa();
            base->Executar(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                          "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        }
        // Both pointers stay null until the test fills them in after construction; they must be
        // set before the first success line arrives.
        const BasePayroll* base = nullptr;
        Ligacao* ligacao = nullptr;
    } linhas;
    linhas.base = e.bases[0].get();
    linhas.ligacao = &e.IBConn;
    // Sends the run's lines to this recorder, so the checks below read linhas and not e.g.linhas.
    e.linhas = &linhas;

    e.Executar();

    // The failed close adds two lines after the success, and the summary still counts every
    // database as updated.
    EXPECT_EQ(linhas.linhas, (QStringList{kInicio + kEmpresa, kIntroduzir, kSucesso,
                                          QString::fromUtf8("Erro ao ligar à Base de Dados [%1]").arg(e.bases[0]->Caminho()),
                                          QStringLiteral("connection shutdown"), kTodas}))
        << linhas.linhas.join('\n').toStdString();
    ASSERT_EQ(e.g.caixas.caixas.size(), 1u);
    EXPECT_EQ(e.g.caixas.caixas[0].tipo, 'I');
    EXPECT_EQ(e.Conjuntos(0), 1);
    EXPECT_FALSE(e.IBConn.Aberta());
}

// A termination signal asked for during the run (or before it): the
// statement in progress ends, nothing more runs, the database's open work
// is rolled back, the reason is logged, and the run raises Interrupcao
// with neither a summary nor a box.
TEST(ExecucaoAtualizacao, UmaInterrupcaoParaAExecucaoNumLimiteDeCommit)
{
    struct Caso {
        const char* nome;
        int depoisDe; // statements; 0: asked before the run
        qint64 conjuntos;
    };
    // The position decides what survives. After 5 statements the set has not been committed, so
    // none of it stays; after 130 the set's COMMIT has passed and the legacy rows are being
    // replaced, so the set stays and only the legacy work is undone.
    for (const Caso caso : {Caso{"before the run", 0, 0}, Caso{"in the set's section", 5, 0},
                            Caso{"in the legacy section", 130, 1}}) {
        Execucao e({VariantePayroll{}, VariantePayroll{}});
        e.vista.todas = true;
        int instrucoes = 0;
        e.vista.entreInstrucoes = [&e, &instrucoes, &caso] {
            // Incremented before the comparison, so the count starts at 1 and the case with 0 can
            // never match here; that one makes its request before the run.
            if (++instrucoes == caso.depoisDe)
                e.interrupcao.Pedir();
        };
        if (caso.depoisDe == 0)
            e.interrupcao.Pedir();

        // Empty means that nothing was thrown, which an empty string could not tell apart from an
        // exception without a message.
        std::optional<QString> mensagem;
        try {
            e.Executar();
        } catch (const Interrupcao& interrupcao) {
            mensagem = interrupcao.mensagem();
        }

        const QString esperada = caso.depoisDe == 0
            ? QString::fromUtf8("Atualização interrompida antes da Base de Dados [%1].").arg(e.bases[0]->Caminho())
            : QString::fromUtf8("Atualização interrompida: o trabalho por confirmar da Base de Dados [%1] foi desfeito.")
                  .arg(e.bases[0]->Caminho());
        ASSERT_TRUE(mensagem.has_value()) << caso.nome;
        EXPECT_EQ(*mensagem, esperada) << caso.nome;
        ASSERT_FALSE(e.g.linhas.linhas.isEmpty()) << caso.nome;
        EXPECT_EQ(e.g.linhas.linhas.last(), esperada) << caso.nome;
        EXPECT_TRUE(e.g.caixas.caixas.empty()) << caso.nome;
        // No further call came after the request: 5 stays 5 and 130 stays 130, and with a request
        // made beforehand not even the first statement ran.
        EXPECT_EQ(instrucoes, caso.depoisDe) << caso.nome;
        EXPECT_EQ(e.Conjuntos(0), caso.conjuntos) << caso.nome;
        // An installed set has 109 rows here, so the expected count is 109 or 0 and a partly
        // written set fails the test.
        EXPECT_EQ(e.bases[0]->ContarLinhas(QStringLiteral("V_IRS2_EX")), caso.conjuntos * 109) << caso.nome;
        // The two old legacy rows of 2026 are there in all three cases: either their deletion was
        // never reached or the rollback brought them back.
        EXPECT_EQ(e.bases[0]->Inteiro(QStringLiteral(
                      "SELECT COUNT(*) FROM V_IRS WHERE AA_CIVIL_IRS = 2026 AND VL_MAXIMO_IRS = 888888.88")),
                  2)
            << caso.nome;
        // The request also stops the loop over the databases, so the second one is left as it was.
        EXPECT_EQ(e.Conjuntos(1), 0) << caso.nome;
        EXPECT_FALSE(e.IBConn.Aberta()) << caso.nome;
    }
}

// With no database processed the run reports no success: it says, in a
// warning, that there was none to update.
TEST(ExecucaoAtualizacao, NadaEscolhidoNaoEExito)
{
    struct Caso {
        const char* nome;
        bool semBases;
        bool todas;
        const char* texto;
    };
    const QString nenhuma = QString::fromUtf8("Não há nenhuma Base de Dados para atualizar.");
    // The first two cases have no database in the list, with and without todas; the third has one,
    // but the text does not lead to it.
    for (const Caso caso : {Caso{"empty list", true, false, ""}, Caso{"empty list, Todas", true, true, ""},
                            Caso{"text matching no description", false, false, "/outra.fdb"}}) {
        Execucao e({VariantePayroll{}});
        // Empties the view's list only. The database itself still exists, so the row count at the
        // end can show that it was not touched.
        if (caso.semBases)
            e.vista.caminhos.clear();
        e.vista.todas = caso.todas;
        e.vista.texto = QString::fromUtf8(caso.texto);

        e.Executar();

        // The warning is the sole line: no start line appears, because no database's turn began.
        EXPECT_EQ(e.g.linhas.linhas, QStringList{nenhuma}) << caso.nome;
        ASSERT_EQ(e.g.caixas.caixas.size(), 1u) << caso.nome;
        EXPECT_EQ(e.g.caixas.caixas[0].tipo, 'A') << caso.nome;
        EXPECT_EQ(e.g.caixas.caixas[0].mensagem, nenhuma) << caso.nome;
        EXPECT_EQ(e.g.caixas.caixas[0].botoes, BotoesDialogo{BotaoDialogo::mbOK}.Bits()) << caso.nome;
        EXPECT_EQ(e.Conjuntos(0), 0) << caso.nome;
    }
}

// /x/CASO.fdb and /x/caso.fdb are two databases: the one the operator chose
// is updated. Only a text set by code that names no item exactly is looked
// up without regard to case, and finds the first.
TEST(ExecucaoAtualizacao, CaminhosQueSoDiferemEmMaiusculasSaoDuasBases)
{
#ifdef _WIN32
    GTEST_SKIP() << "two files whose names differ in case alone: Wine's file system, as Windows', takes them for one";
#endif
    struct Caso {
        const char* nome;
        qsizetype indice;
        bool textoEmMaiusculas;
        std::size_t atualizada;
    };
    // In the first case index and text both point to item 1, so bases[1] is updated. In the second
    // no item is chosen and the upper-case path ends in ".FDB", which equals neither path exactly;
    // ignoring case both fit, and the first in the list, bases[0], is taken.
    for (const Caso caso : {Caso{"the operator's choice", 1, false, 1}, Caso{"a text set by code", -1, true, 0}}) {
        VariantePayroll maiusculas;
        maiusculas.ficheiro = QStringLiteral("CASO.fdb");
        maiusculas.nomeEmpresa = QString::fromUtf8("Maiúsculas, Lda.");
        // Built with one database, because the second has to go into the same folder and that path
        // is known only once the first exists.
        Execucao e({maiusculas});
        VariantePayroll minusculas;
        minusculas.pasta = QFileInfo(e.bases[0]->Caminho()).absolutePath();
        minusculas.ficheiro = QStringLiteral("caso.fdb");
        minusculas.nomeEmpresa = QString::fromUtf8("Minúsculas, Lda.");
        e.bases.push_back(std::make_unique<BasePayroll>(minusculas));
        // The constructor filled the list before the second database was added, so it is set again
        // here with both.
        e.vista.caminhos = {e.bases[0]->Caminho(), e.bases[1]->Caminho()};
        e.vista.indice = caso.indice;
        e.vista.texto = caso.textoEmMaiusculas ? e.bases[1]->Caminho().toUpper() : e.bases[1]->Caminho();

        e.Executar();

        const QString nome = caso.atualizada == 0 ? maiusculas.nomeEmpresa : minusculas.nomeEmpresa;
        EXPECT_EQ(e.g.linhas.linhas, (QStringList{kInicio + nome, kIntroduzir, kSucesso, kTodas})) << caso.nome;
        EXPECT_EQ(e.Conjuntos(caso.atualizada), 1) << caso.nome;
        // 1 - atualizada is the index of the other database: 0 gives 1 and 1 gives 0.
        EXPECT_EQ(e.Conjuntos(1 - caso.atualizada), 0) << caso.nome;
    }
}

// The request alone says which databases are updated, and in what order;
// each turn is followed as it begins and ends.
TEST(ExecucaoAtualizacao, OPedidoDizAsBasesEASuaOrdem)
{
    // Notes the turns as they are reported, so the order in which they begin and the order in
    // which they end can be compared separately with the request.
    struct Seguidor : ObservadorAtualizacao {
        void InicioBaseDados(const QString& caminho) override { inicios << caminho; }
        void FimBaseDados(const TurnoBaseDados& turno, qint64 /*duracaoMs*/) override
        {
            fins << turno.caminho;
            // The flag adds 1 for an updated database and 0 for a failed one.
            atualizadas += turno.atualizada;
        }
        // The update leaves the summary to the observer. Passing it on to EscreverResumo is what
        // puts the closing line in the log that the test reads last.
        void Resumir(const DestinoLog& destino, const ResumoExecucao& resumo) override
        {
            EscreverResumo(destino, resumo);
        }
        QStringList inicios;
        QStringList fins;
        int atualizadas = 0;
    };
    Execucao e({VariantePayroll{}, VariantePayroll{}, VariantePayroll{}});
    // Database 2 comes before 0 and database 1 is left out, so neither the order of creation nor
    // the view's list could produce the expected result.
    const QStringList ordem{e.bases[2]->Caminho(), e.bases[0]->Caminho()};
    Seguidor seguidor;
    // Assembled by hand because this test does not use Executar; the lines go to the recorder's
    // own destination.
    ComponentesAtualizacao componentes{e.IBConn, e.qryGeral, QStringLiteral("suporte@exemplo.pt"), e.interrupcao,
                                       e.g.destino};

    ExecutarAtualizacao(PedidoAtualizacao{ordem, false, QStringLiteral("2026011"), {}}, seguidor, componentes);

    EXPECT_EQ(seguidor.inicios, ordem);
    EXPECT_EQ(seguidor.fins, ordem);
    EXPECT_EQ(seguidor.atualizadas, 2);
    EXPECT_EQ(e.Conjuntos(0), 1);
    EXPECT_EQ(e.Conjuntos(1), 0);
    EXPECT_EQ(e.Conjuntos(2), 1);
    EXPECT_EQ(e.g.linhas.linhas.last(), kTodas);
}

// Overwriting asks first. The two halves differ in the preset answer: No must leave everything as
// it was, Yes must replace the set.
TEST(ExecucaoAtualizacao, ConfirmarASobreposicao)
{
    VariantePayroll comConjunto;
    comConjunto.comConjunto2026011 = true;

    Execucao nao({comConjunto});
    nao.g.linhas.Adicionar(QStringLiteral("anterior"));
    nao.vista.sobrepor = true;
    // Set before the run, since the recorder gives this answer as soon as the question is put.
    nao.g.caixas.resposta = mrNo;
    nao.Executar();
    // The question is the only box: a refused run ends without a summary.
    ASSERT_EQ(nao.g.caixas.caixas.size(), 1u);
    EXPECT_EQ(nao.g.caixas.caixas[0].tipo, 'A');
    EXPECT_EQ(nao.g.caixas.caixas[0].mensagem, QStringLiteral("Tem a certeza que deseja sobrepor as tabelas de IRS?"));
    EXPECT_EQ(nao.g.caixas.caixas[0].botoes, (BotoesDialogo{BotaoDialogo::mbYes, BotaoDialogo::mbNo}.Bits()));
    // The earlier line is still there and no clearing was counted, so the question comes before
    // the log is emptied.
    EXPECT_EQ(nao.g.linhas.linhas, QStringList{"anterior"});
    EXPECT_EQ(nao.vista.limpezas, 0);

    Execucao sim({comConjunto});
    sim.vista.sobrepor = true;
    sim.g.caixas.resposta = mrYes;
    sim.Executar();
    // The notice that the set exists no longer ends the turn; the removal of the old set is logged
    // after the line that announces the new one.
    EXPECT_EQ(sim.g.linhas.linhas,
              (QStringList{kInicio + kEmpresa, QString::fromUtf8("Tabela de IRS 2026011 já existe."), kIntroduzir,
                           "Tabela de IRS 2026011 antiga removida com sucesso.", kSucesso, kTodas}));
    // Counted without a filter: rows left over from the old set would push the total above 109.
    EXPECT_EQ(sim.bases[0]->ContarLinhas(QStringLiteral("V_IRS2_EX")), 109);
}

} // namespace

// The company name comes first in the database's lines however it is read:
// with both checks in one statement, in a transaction of its own when the
// reserving start fails, or on its own when the single statement is
// refused; a missing or NULL name as empty text.
TEST(ExecucaoAtualizacao, ONomeDaEmpresaAbreOTurnoSejaComoForLido)
{
    struct Caso {
        const char* nome;
        VariantePayroll variante;
        QString empresa;
        QString depois; // in what the turn logs after the name
        bool atualizada;
    };
    VariantePayroll nula;
    nula.empresa = VariantePayroll::Empresa::Nula;
    VariantePayroll semLinha;
    semLinha.empresa = VariantePayroll::Empresa::SemLinha;
    VariantePayroll acentos;
    // The long dash and the euro sign are in Windows-1252 but not in ISO 8859-1, so reading the
    // name in the wrong character set would change the start line.
    acentos.nomeEmpresa = QString::fromUtf8("Construções Açores — Serviços, 5 €");
    VariantePayroll semV_IRS2;
    semV_IRS2.semTabelaV_IRS2 = true;
    VariantePayroll semTabelaModulo;
    semTabelaModulo.semTabelaModulo = true;
    // The first four databases can be updated and differ only in the name. The last two lack a
    // table, so their turn fails, yet the start line must still carry the company's name.
    const std::vector<Caso> casos{
        {"numa instrucao", VariantePayroll{}, kEmpresa, kIntroduzir, true},
        {"nula", nula, QString(), kIntroduzir, true},
        {"sem linha", semLinha, QString(), kIntroduzir, true},
        {"acentos", acentos, acentos.nomeEmpresa, kIntroduzir, true},
        {"reserva recusada", semV_IRS2, kEmpresa, QString::fromUtf8("Estrutura da base de dados não suportada"), false},
        {"instrucao recusada", semTabelaModulo, kEmpresa, QStringLiteral("NTQ$MODULE"), false},
    };
    for (const Caso& caso : casos) {
        Execucao e({caso.variante});

        e.Executar();

        const QStringList& linhas = e.g.linhas.linhas;
        ASSERT_GE(linhas.size(), 3) << caso.nome;
        EXPECT_EQ(linhas[0], kInicio + caso.empresa) << caso.nome;
        // The start line is left out, so the expected text has to come from what follows the name.
        const QString resto = linhas.mid(1).join(u'\n');
        EXPECT_TRUE(resto.contains(caso.depois)) << caso.nome << ": " << resto.toStdString();
        // Conjuntos reads V_IRS2, the very table this variant lacks, so the count is skipped for
        // it.
        if (!caso.variante.semTabelaV_IRS2) {
            EXPECT_EQ(e.Conjuntos(0), caso.atualizada ? 1 : 0) << caso.nome;
        }
        // Whichever way the name was read, the shared query must not be left open after the turn.
        EXPECT_FALSE(e.qryGeral.Aberta()) << caso.nome;
    }
}
