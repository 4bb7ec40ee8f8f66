/*
 * Checks how DividirInstrucoes cuts an SQL text into statements, by comparing strings alone, with
 * no database. A table of short texts fixes the rules one by one: terminators, trimming, quotes,
 * comments, parentheses and the blocks that follow AS. Two long texts, the IRS script and the
 * procedure, then show the same rules holding together, the first full of statements and the
 * second a single one full of inner semicolons.
 */
#include "CasosNomeados.h"
#include "update/DivisorInstrucoes.h"
#include "payload/Payload.h"
#include "TextosPayload.h"

#include <gtest/gtest.h>

namespace {

// The expected pieces stand in text order, already trimmed and without their terminators. The
// lists are compared whole, so a missing, extra or misplaced piece fails the case.
struct Caso {
    const char* nome;
    QString texto;
    QStringList esperadas;
};

class Corte : public testing::TestWithParam<Caso> {};

TEST_P(Corte, DaAsInstrucoesEsperadas)
{
    EXPECT_EQ(DividirInstrucoes(GetParam().texto), GetParam().esperadas);
}

// Two BEGINs and a CASE, closed by three ENDs. If CASE were not counted as an opening, its END
// would close the inner BEGIN, the next END the outer one, and the text would be cut after "Y =
// 1;".
const QString kCorpoAninhado = QStringLiteral(
    "CREATE PROCEDURE P AS\r\n"
    "BEGIN\r\n"
    "  IF (A = 1) THEN\r\n"
    "  BEGIN\r\n"
    "    X = CASE WHEN A = 1 THEN 1 ELSE 2 END;\r\n"
    "    SUSPEND;\r\n"
    "  END\r\n"
    "  Y = 1;\r\n"
    "END");

// Most texts end in a further statement, C or B, to show that cutting resumes after the construct
// under test. Trimming drops characters up to the space, so "\x01\t A \x1f" becomes "A", while
// \x7f and the no-break space stay. In 'it''s;' the doubled quote does not end the string, so its
// semicolon does not cut; a quote left open runs to the end of the text. An AS inside parentheses,
// inside quotes or within a longer word opens no body, so the semicolons before END cut as usual.
INSTANTIATE_TEST_SUITE_P(
    Casos, Corte,
    testing::Values(
        Caso{"terminador", "SELECT 1 FROM R; SELECT 2 FROM R;", {"SELECT 1 FROM R", "SELECT 2 FROM R"}},
        Caso{"fim_do_texto_sem_terminador", "A;\r\nB", {"A", "B"}},
        Caso{"vazias_descartadas", " ;;\r\n ; \r\n", {}},
        Caso{"aparadas_abaixo_de_33", QStringLiteral("\x01\t A \x1f;\r\n\x7f"), {"A", QStringLiteral("\x7f")}},
        Caso{"espaco_unicode_fica", QStringLiteral("\u00a0A;"), {QStringLiteral("\u00a0A")}},
        Caso{"aspas_simples", "INSERT INTO T VALUES ('a;b', 'it''s;'); B", {"INSERT INTO T VALUES ('a;b', 'it''s;')", "B"}},
        Caso{"aspas_duplas", "SELECT \"a;b\" FROM T; B", {"SELECT \"a;b\" FROM T", "B"}},
        Caso{"aspas_por_fechar", "A; SELECT 'a; b", {"A", "SELECT 'a; b"}},
        Caso{"comentario_de_bloco_fica_a_cabeca", "A;\r\n/* x; y */\r\n\r\nB;", {"A", "/* x; y */\r\n\r\nB"}},
        Caso{"comentario_de_linha", "-- x; y\r\nB; C", {"-- x; y\r\nB", "C"}},
        Caso{"menos_isolado_nao_e_comentario", "SELECT 1 - 2; C", {"SELECT 1 - 2", "C"}},
        Caso{"parenteses", "SELECT (a; b) FROM T; C", {"SELECT (a; b) FROM T", "C"}},
        Caso{"as_sem_begin_acaba_no_seguinte", "CREATE VIEW V AS SELECT 1 FROM R; C", {"CREATE VIEW V AS SELECT 1 FROM R", "C"}},
        Caso{"as_com_begin_e_case_aninhados", kCorpoAninhado + ";\r\nC", {kCorpoAninhado, "C"}},
        Caso{"corpo_acaba_no_fim_do_texto", kCorpoAninhado, {kCorpoAninhado}},
        Caso{"declare_pertence_a_instrucao",
             "CREATE PROCEDURE P AS DECLARE VARIABLE A INTEGER; DECLARE B INTEGER = 1; BEGIN A = B; END; C",
             {"CREATE PROCEDURE P AS DECLARE VARIABLE A INTEGER; DECLARE B INTEGER = 1; BEGIN A = B; END", "C"}},
        Caso{"declare_sem_begin", "X AS DECLARE A INT; SELECT 1; C", {"X AS DECLARE A INT; SELECT 1", "C"}},
        Caso{"as_em_minusculas", "create procedure p as begin a = 1; end; c", {"create procedure p as begin a = 1; end", "c"}},
        Caso{"as_e_begin_depois_de_comentarios", "X AS /* a; */ -- b;\r\n BEGIN Y; END; C",
             {"X AS /* a; */ -- b;\r\n BEGIN Y; END", "C"}},
        Caso{"as_entre_parenteses_nao_abre_corpo", "SELECT (1 AS BEGIN); X; END; C",
             {"SELECT (1 AS BEGIN)", "X", "END", "C"}},
        Caso{"as_so_como_palavra_inteira", "SELECT CLASS, AS_1, $AS BEGIN X; END; C",
             {"SELECT CLASS, AS_1, $AS BEGIN X", "END", "C"}},
        Caso{"palavras_do_bloco_so_fora_de_aspas_e_comentarios",
             "X AS BEGIN A = 'END;'; /* END; */ B = \"CASE\"; SUSPEND; END; C",
             {"X AS BEGIN A = 'END;'; /* END; */ B = \"CASE\"; SUSPEND; END", "C"}},
        Caso{"as_em_aspas_nao_abre_corpo", "SELECT 'AS' BEGIN; X; END; C", {"SELECT 'AS' BEGIN", "X", "END", "C"}}),
    NomeDoCaso);

TEST(CorteDosTextos, OScriptDaCentoESetentaETresInstrucoesComOsComentariosACabeca)
{
    const QString texto = TextoScriptIRS();
    const QStringList instrucoes = DividirInstrucoes(texto);

    // The script holds no ";" but its terminators, so a plain split must
    // agree with the scanner.
    QStringList pelosTerminadores;
    // Blank parts are dropped as the scanner drops them; otherwise whatever follows the last
    // terminator would count as one more statement.
    for (const QString& parte : texto.split(u';')) {
        if (!parte.trimmed().isEmpty())
            pelosTerminadores << parte.trimmed();
    }
    // The size is asserted first because the fixed positions below would read past the end of a
    // shorter list.
    ASSERT_EQ(instrucoes.size(), 173);
    EXPECT_EQ(instrucoes, pelosTerminadores);

    EXPECT_EQ(instrucoes.first(), "INSERT INTO V_IRS2 VALUES (2026011, 2026, 01, CURRENT_DATE, '2026.02.03')");
    EXPECT_TRUE(instrucoes[1].startsWith("/* tabela 1 */\r\n\r\nINSERT INTO V_IRS2_EX VALUES (gen_id(V_IRS2_EX, 1), 2026011, 0, 1, 0, 0, 966.00,"));
    // Positions count from zero, so this is the 111th statement. Between the V_IRS2 insert and
    // this COMMIT lie 109 statements, and the remaining 62 run from the DELETE to the last COMMIT.
    EXPECT_EQ(instrucoes[110], "COMMIT");
    EXPECT_EQ(instrucoes[111], "/* --- */\r\nDELETE FROM V_IRS WHERE (AA_CIVIL_IRS = 2026)");
    EXPECT_EQ(instrucoes.last(), "COMMIT");
    QStringList comentarios;
    // A comment belongs to the statement after it, so each heading is found at the start of a
    // statement and never as a statement of its own.
    for (const QString& instrucao : instrucoes) {
        if (instrucao.startsWith("/*"))
            comentarios << instrucao.section(QStringLiteral("\r\n"), 0, 0);
    }
    EXPECT_EQ(comentarios, QStringList({"/* tabela 1 */", "/* tabela 2 */", "/* tabela 3 */", "/* tabela 4 */",
                                        "/* tabela 5 */", "/* tabela 6 */", "/* tabela 7 */", "/* --- */"}));
}

TEST(CorteDosTextos, OProcedimentoEUmaSoInstrucaoComTodoOTexto)
{
    const QString texto = TextoProcedimentoV_IRS2_DO_SEL();
    const QStringList instrucoes = DividirInstrucoes(texto);

    ASSERT_EQ(instrucoes.size(), 1);
    EXPECT_EQ(instrucoes.first(), texto.trimmed());
    EXPECT_TRUE(instrucoes.first().startsWith("ALTER PROCEDURE v_irs2_do_sel ("));
    EXPECT_TRUE(instrucoes.first().endsWith("\r\nEND"));
    // Without semicolons inside the body a plain split would also give one piece, and the test
    // would prove nothing.
    EXPECT_GT(instrucoes.first().count(u';'), 20);
}

} // namespace
