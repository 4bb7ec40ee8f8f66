/*
 * Runs the IRS script by itself, without the view, and checks which rows are stored at the end and
 * what is still open in the transaction. MontagemScripts supplies the database, the transaction
 * and the script, which some tests replace with a few lines of their own. Two kinds of count are
 * used together: m.base sees what has been committed, while ContarNaTransacao also sees the
 * script's pending work. Comparing them before and after a rollback tells a statement that ran
 * from one that was made permanent.
 */
#include "CasosNomeados.h"
#include "MontagemScripts.h"

#include <gtest/gtest.h>

namespace {

const QString kConjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");
const QString kLegado2026 = QStringLiteral("AA_CIVIL_IRS = 2026");
// The amount marks the old rows within the year. After a full run the year has 60 rows and none of
// these; after a rollback it has 2 and both are these.
const QString kLegadoAntigo2026 = QStringLiteral("AA_CIVIL_IRS = 2026 AND VL_MAXIMO_IRS = 888888.88");

// A whole set is one row in V_IRS2 and 109 in V_IRS2_EX, so a set that was cut short fails here.
void EsperarConjuntoConfirmado(const BasePayroll& base)
{
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 1);
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
}

TEST(ExecucaoDoScript, AplicaOConjuntoSubstituiOLegadoETerminaNoUltimoCommit)
{
    MontagemScripts m;
    int entreInstrucoes = 0;
    m.scptIRS.EntreInstrucoes = [&entreInstrucoes] { ++entreInstrucoes; };
    m.RedefinirProcedimento();
    m.trnIRS().Iniciar();

    m.scptIRS.Execute();

    // This number depends on the statements in the script and moves when one is added or removed.
    EXPECT_EQ(entreInstrucoes, 173);
    // The script's COMMIT statements committed the set and the legacy rows,
    // and its last one ended the transaction: nothing is left to commit.
    EsperarConjuntoConfirmado(m.base);
    EXPECT_EQ(m.base.ContarLinhas(QStringLiteral("V_IRS"), kLegado2026), 60);
    EXPECT_EQ(m.base.ContarLinhas(QStringLiteral("V_IRS"), kLegadoAntigo2026), 0);
    // The rows of 2025 are still there: the replacement is limited to the year 2026.
    EXPECT_EQ(m.base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2025")), 2);
    EXPECT_FALSE(m.trnIRS().Ativa());
    EXPECT_FALSE(m.trnIRS().TemTrabalhoPorConfirmar());
    EXPECT_EQ(m.base.Inteiro(QStringLiteral("SELECT COUNT(*) FROM v_irs2_do_sel(2026011, 0, 1)")), 7);
    EXPECT_EQ(m.base.Inteiro(QStringLiteral("SELECT COUNT(*) FROM v_irs2_do_sel(2026011, 1, 1)")), 12);
}

// The legacy section fails after the first COMMIT: the set stays, and the
// rollback that follows restores the legacy rows.
struct FalhaNoLegado {
    const char* nome;
    VariantePayroll variante;
    // Picks the script. True takes the one with an extra statement that the screening refuses;
    // false takes the unchanged one and leaves the failure to the variant's database.
    bool recusadaNaTriagem;
    QString mensagem;
};

QStringList ScriptComRecusaNoLegado()
{
    QStringList linhas = LinhasScriptIRS();
    // The text must match the script's line exactly. Without a match indexOf gives -1, the UPDATE
    // would go to position 0, and the script would be refused before the set was installed.
    const qsizetype apagar = linhas.indexOf(QStringLiteral("DELETE FROM V_IRS WHERE (AA_CIVIL_IRS = 2026);"));
    linhas.insert(apagar + 1, QStringLiteral("UPDATE V_IRS SET VL_MAXIMO_IRS = 0;"));
    return linhas;
}

VariantePayroll ComLegadoQueFalha()
{
    VariantePayroll variante;
    variante.legadoFalha = true;
    return variante;
}

class FalhaNaSeccaoDoLegado : public testing::TestWithParam<FalhaNoLegado> {};

TEST_P(FalhaNaSeccaoDoLegado, DeixaOConjuntoConfirmadoEOLegadoComoEstava)
{
    const FalhaNoLegado& caso = GetParam();
    MontagemScripts m(caso.variante, caso.recusadaNaTriagem ? ScriptComRecusaNoLegado() : LinhasScriptIRS());
    m.trnIRS().Iniciar();

    const QString erro = m.ErroDaExecucao();

    EXPECT_TRUE(erro.contains(caso.mensagem)) << erro.toStdString();
    // Counted inside the transaction, where the year is already empty; the two rows that come back
    // after the rollback below show that the DELETE was still pending.
    EXPECT_EQ(m.ContarNaTransacao(kLegado2026), 0); // the DELETE ran
    EXPECT_TRUE(m.trnIRS().TemTrabalhoPorConfirmar());
    m.trnIRS().Reverter();
    EsperarConjuntoConfirmado(m.base);
    EXPECT_EQ(m.base.ContarLinhas(QStringLiteral("V_IRS"), kLegado2026), 2);
    EXPECT_EQ(m.base.ContarLinhas(QStringLiteral("V_IRS"), kLegadoAntigo2026), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaNaSeccaoDoLegado,
    testing::Values(FalhaNoLegado{"recusada_na_triagem", {}, true, QStringLiteral("Script inválido!")},
                    FalhaNoLegado{"recusada_pelo_servidor", ComLegadoQueFalha(), false, QStringLiteral("Acesso negado.")}),
    NomeDoCaso);

// A refused statement ends the run where it stands: those before it ran,
// it and those after it did not.
struct Recusa {
    const char* nome;
    QStringList script;
    QString mensagem;
    qint64 linhasDe2030;
};

class RecusaDeUmaInstrucao : public testing::TestWithParam<Recusa> {};

TEST_P(RecusaDeUmaInstrucao, ParaAntesDela)
{
    const Recusa& caso = GetParam();
    MontagemScripts m({}, caso.script);

    const QString erro = m.ErroDaExecucao();

    EXPECT_TRUE(erro.contains(caso.mensagem)) << erro.toStdString();
    // The short scripts have no COMMIT, so their rows can be counted only from within the same
    // transaction.
    EXPECT_EQ(m.ContarNaTransacao(QStringLiteral("AA_CIVIL_IRS = 2030")), caso.linhasDe2030);
    EXPECT_EQ(m.ContarNaTransacao(QStringLiteral("AA_CIVIL_IRS IN (2031, 2032)")), 0);
}

// Had it run, it would have moved rows to 2031, which the test counts together with 2032, the year
// of the statement after it.
const QString kRecusada = QStringLiteral("UPDATE V_IRS SET AA_CIVIL_IRS = 2031;");

// In the first case the insert of 2030 precedes the refusal, so one row is expected; in the other
// two the refused statement comes first, so none is. The last passes the screening and is refused
// by the server, because it gives one value for a table with more columns.
INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaDeUmaInstrucao,
    testing::Values(
        Recusa{"na_triagem_a_meio", {InsercaoLegado(2030), kRecusada, InsercaoLegado(2032)},
               QStringLiteral("Script inválido!"), 1},
        Recusa{"na_triagem_a_primeira", {kRecusada, InsercaoLegado(2032)}, QStringLiteral("Script inválido!"), 0},
        Recusa{"pelo_servidor_a_primeira", {QStringLiteral("INSERT INTO V_IRS VALUES (2031);"), InsercaoLegado(2032)},
               QStringLiteral("Count of read-write columns does not equal count of values"), 0}),
    NomeDoCaso);

TEST(GanchoDeInstrucao, OSaltoEOTextoVazioPassamAInstrucaoEOTextoMudadoEOQueSeExecuta)
{
    MontagemScripts m({}, {InsercaoLegado(2030), InsercaoLegado(2031), InsercaoLegado(2032)});
    // The hook gets each statement before it runs and treats the three differently: 2030 is
    // skipped by the flag, 2031 becomes blank text, and 2032 is rewritten as 2033.
    m.scptIRS.OnStatement = [](ScriptSQL&, QString& instrucao, bool& saltar) {
        if (instrucao.contains(QStringLiteral("2030")))
            saltar = true;
        else if (instrucao.contains(QStringLiteral("2031")))
            instrucao = QStringLiteral(" \r\n");
        else
            instrucao.replace(QStringLiteral("2032"), QStringLiteral("2033"));
    };

    m.scptIRS.Execute();

    // None of the three years has a row, not even 2032, because the changed text was executed in
    // place of the first one.
    EXPECT_EQ(m.ContarNaTransacao(QStringLiteral("AA_CIVIL_IRS BETWEEN 2030 AND 2032")), 0);
    EXPECT_EQ(m.ContarNaTransacao(QStringLiteral("AA_CIVIL_IRS = 2033")), 1);
    EXPECT_TRUE(m.trnIRS().TemTrabalhoPorConfirmar());
}

TEST(GanchoDeInstrucao, SemNadaExecutadoATransacaoNaoFicaComTrabalhoPorConfirmar)
{
    MontagemScripts m({}, {InsercaoLegado(2030)});
    m.scptIRS.OnStatement = [](ScriptSQL&, QString&, bool& saltar) { saltar = true; };
    // Started by hand, so that the test can tell an active transaction without work from one that
    // was never begun.
    m.trnIRS().Iniciar();

    m.scptIRS.Execute();

    EXPECT_TRUE(m.trnIRS().Ativa());
    // Checked before the count below, which itself runs in this transaction.
    EXPECT_FALSE(m.trnIRS().TemTrabalhoPorConfirmar());
    EXPECT_EQ(m.ContarNaTransacao(QStringLiteral("AA_CIVIL_IRS = 2030")), 0);
}

} // namespace
