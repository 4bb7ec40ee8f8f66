/*
 * Tests the check that scptIRSStatement makes on each script statement before it runs: an accepted
 * one returns quietly with saltar false, a refused one throws Erro with saltar true. A table of
 * cases fixes the rules one by one, and a last test passes the whole IRS script through the same
 * hook, so a stricter rule cannot block the real script unnoticed.
 */
#include "CasosNomeados.h"
#include "shell/Erro.h"
#include "db/Ligacao.h"
#include "update/ScriptSQL.h"
#include "TextosPayload.h"
#include "update/Triagem.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nome;
    QString instrucao;
    bool passa;
};

// The hook never looks at its Sender; one runner serves every case.
class Triagem : public testing::TestWithParam<Caso> {
protected:
    // Must be declared before runner, which is built from its default transaction; members are
    // initialised in declaration order and destroyed in reverse.
    Ligacao ligacao;
    ScriptSQL runner{ligacao.TransacaoPadrao()};
};

TEST_P(Triagem, DeixaPassarOuRecusaSemMudarAInstrucao)
{
    QString instrucao = GetParam().instrucao;
    bool saltar = false;
    if (GetParam().passa) {
        EXPECT_NO_THROW(scptIRSStatement(runner, instrucao, saltar));
        EXPECT_FALSE(saltar);
    } else {
        try {
            scptIRSStatement(runner, instrucao, saltar);
            ADD_FAILURE() << "passou";
        } catch (const Erro& erro) {
            EXPECT_EQ(erro.mensagem(), QStringLiteral("Script inválido!"));
        }
        // The flag has to be set before the throw, as nothing after it would run.
        EXPECT_TRUE(saltar);
    }
    // Comments are left out only for the check; the caller's text must come back intact, accepted
    // or refused.
    EXPECT_EQ(instrucao, GetParam().instrucao);
}

// The start must match in upper case, and a second permitted start anywhere, even inside a quoted
// value, refuses the statement. Comments are cut line by line, from the first opening mark to the
// last closing one, and only a line feed ends a line. A comment spread over two lines therefore
// stays and hides the INSERT after it, while a statement left empty passes.
INSTANTIATE_TEST_SUITE_P(
    Casos, Triagem,
    testing::Values(
        Caso{"cabecalho", "INSERT INTO V_IRS2 VALUES (2026011, 2026, 01, CURRENT_DATE, '2026.02.03')", true},
        Caso{"escalao", "INSERT INTO V_IRS2_EX VALUES (gen_id(V_IRS2_EX, 1), 2026011, 0, 1, 0, 0, 966.00, 0.00, 0.00, '', 0.00, 0.0)", true},
        Caso{"legado", "INSERT INTO V_IRS VALUES(gen_id(V_IRS, 1), 2026, 0, 0, 1, 0, 0, 999999.99)", true},
        Caso{"commit", "COMMIT", true},
        Caso{"delete", "DELETE FROM V_IRS WHERE (AA_CIVIL_IRS = 2026)", true},
        Caso{"comentario_e_linha_vazia_a_cabeca", "/* tabela 1 */\r\n\r\nINSERT INTO V_IRS2_EX VALUES (1)", true},
        Caso{"comentario_a_cabeca_do_delete", "/* --- */\r\nDELETE FROM V_IRS WHERE (AA_CIVIL_IRS = 2026)", true},
        Caso{"comentario_depois_do_texto", "INSERT INTO V_IRS VALUES (1) /* nota */", true},
        Caso{"so_um_comentario", "/* nada */", true},
        Caso{"dois_comentarios_numa_linha_esvaziam", "/* a */ UPDATE V_IRS SET X = 1 /* b */", true},
        Caso{"so_o_line_feed_acaba_a_linha", "/* a */ UPDATE V_IRS SET X = 1\r/* b */", true},
        Caso{"commit_em_minusculas", "commit", false},
        Caso{"insert_em_minusculas", "insert into V_IRS values (1)", false},
        Caso{"commit_dentro_de_valor", "INSERT INTO V_IRS VALUES (1, 'COMMIT')", false},
        Caso{"dois_comecos_permitidos", "INSERT INTO V_IRS VALUES (1) DELETE FROM V_IRS", false},
        Caso{"permitido_fora_do_comeco", "UPDATE V_IRS SET A = 'INSERT INTO V_IRS'", false},
        Caso{"update", "UPDATE V_IRS SET AA_CIVIL_IRS = 2027", false},
        Caso{"drop", "DROP TABLE V_IRS", false},
        Caso{"comentario_em_duas_linhas", "/* duas\r\nlinhas */\r\nINSERT INTO V_IRS VALUES (1)", false},
        Caso{"comentario_removido_deixa_o_resto", "/* INSERT INTO V_IRS */ UPDATE T SET A = 1", false},
        Caso{"comentario_em_cada_linha_remove_cada_um", "/* a */ INSERT INTO V_IRS VALUES (1)\r\n/* b */", true}),
    NomeDoCaso);

TEST(TriagemDoScript, TodasAsInstrucoesDoScriptPassam)
{
    Ligacao ligacao;
    ScriptSQL runner(ligacao.TransacaoPadrao());
    const QStringList instrucoes = DividirInstrucoes(TextoScriptIRS());
    // Stops the test if the split yields another number; with an empty list the loop would check
    // nothing and pass.
    ASSERT_EQ(instrucoes.size(), 173);
    for (QString instrucao : instrucoes) {
        bool saltar = false;
        EXPECT_NO_THROW(scptIRSStatement(runner, instrucao, saltar)) << instrucao.toStdString();
        EXPECT_FALSE(saltar);
    }
}

} // namespace
