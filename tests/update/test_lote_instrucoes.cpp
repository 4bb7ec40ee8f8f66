/*
 * Checks how a script's statements are gathered into EXECUTE BLOCK calls and that gathering
 * changes nothing but the number of calls. The first tests take BlocosDeExecucao and Agrupavel
 * alone, comparing block texts, sizes and the choice of statements. The others run the whole
 * script against test databases, once in blocks and once statement by statement, and compare what
 * is left. Conteudo turns a database into lines of text for this, and Atualizar collects log,
 * boxes, transaction state and content of one per-database update into a Resultado that can be
 * compared field by field.
 */
#include "update/AtualizarBaseDados.h"
#include "CasosNomeados.h"
#include "Gravadores.h"
#include "update/LoteInstrucoes.h"
#include "MontagemScripts.h"
#include "db/ObterEntidade.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kInsercao = QStringLiteral("INSERT INTO V_IRS VALUES(gen_id(V_IRS, 1), 2030, 0, 0, 1, 0, 0, 999999.99)");

QStringList Repetidas(const QString& instrucao, int vezes)
{
    QStringList lista;
    for (int i = 0; i < vezes; ++i)
        lista << instrucao;
    return lista;
}

// The script's statements up to its first COMMIT.
QStringList PrimeiroTrecho()
{
    // The match is on a whole list element, so a COMMIT inside a longer statement does not end the
    // stretch. With no COMMIT at all indexOf gives -1, mid then returns the whole list, and the
    // check for 110 statements would catch it.
    const QStringList todas = DividirInstrucoes(TextoScriptIRS());
    return todas.mid(0, todas.indexOf(QStringLiteral("COMMIT")));
}

TEST(BlocosDeExecucao, OConjuntoVaiNumSoBloco)
{
    const QStringList trecho = PrimeiroTrecho();
    ASSERT_EQ(trecho.size(), 110);
    const auto blocos = BlocosDeExecucao(trecho);
    ASSERT_EQ(blocos.size(), 1u);
    EXPECT_EQ(blocos[0].primeira, 0);
    EXPECT_EQ(blocos[0].quantas, 110);
    const QString& texto = blocos[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("EXECUTE BLOCK AS\r\nBEGIN\r\n"))) << texto.left(40).toStdString();
    // 25 is the length of the opening, 16 + 2 + 5 + 2 characters with its line ends, and 3 that of
    // END. What remains must be the statements with a semicolon on a line of its own after each,
    // the last included.
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n;\r\nEND")));
    // Nothing but the statements and the wrapper.
    QString semInvolucro = texto.mid(25, texto.size() - 25 - 3);
    EXPECT_EQ(semInvolucro, trecho.join(QStringLiteral("\r\n;\r\n")) + QStringLiteral("\r\n;\r\n"));
}

// The limits: at most 128 statements and 16 KB of text per block; a
// statement that shares its call with no other goes as it is.
struct Divisao {
    const char* nome;
    QStringList instrucoes;
    // Statements expected in each block, in order; their sum is the size of instrucoes.
    std::vector<qsizetype> quantas;
};

class DivisaoEmBlocos : public testing::TestWithParam<Divisao> {};

TEST_P(DivisaoEmBlocos, FicaDentroDosLimites)
{
    const Divisao& caso = GetParam();
    const auto blocos = BlocosDeExecucao(caso.instrucoes);
    std::vector<qsizetype> quantas;
    // The index at which the next block must start. Together with the counts it shows that the
    // blocks follow one another with no gap or overlap: 300 statements give starts 0, 128 and 256.
    qsizetype seguinte = 0;
    for (const BlocoExecucao& bloco : blocos) {
        quantas.push_back(bloco.quantas);
        EXPECT_EQ(bloco.primeira, seguinte);
        seguinte += bloco.quantas;
        // A lone statement keeps its own text without the wrapper, and the size limit does not
        // apply to it: kEnorme has over 20000 characters and still has to go.
        if (bloco.quantas == 1)
            EXPECT_EQ(bloco.texto, caso.instrucoes[bloco.primeira]);
        else
            EXPECT_LE(bloco.texto.size(), 16 * 1024);
    }
    EXPECT_EQ(quantas, caso.quantas);
}

// Two of these with wrapper and separators take about 12100 characters and fit in 16384; a third
// would bring them to about 18100, so five split as 2, 2, 1.
const QString kLonga = QStringLiteral("INSERT INTO V_IRS2_EX VALUES ('%1')").arg(QString(6000, u'x'));
const QString kEnorme = QStringLiteral("INSERT INTO V_IRS2_EX VALUES ('%1')").arg(QString(20000, u'x'));

// kInsercao has 74 characters, so 128 of them make a block of about 10100 and the count limit is
// met before the text limit. In the last case kEnorme fits with neither neighbour: the statement
// before it is left alone, and the two after it share a block.
INSTANTIATE_TEST_SUITE_P(
    Casos, DivisaoEmBlocos,
    testing::Values(Divisao{"nenhuma", {}, {}}, Divisao{"uma", {kInsercao}, {1}},
                    Divisao{"duas", {kInsercao, kInsercao}, {2}},
                    Divisao{"cento_e_vinte_e_oito", Repetidas(kInsercao, 128), {128}},
                    Divisao{"cento_e_vinte_e_nove", Repetidas(kInsercao, 129), {128, 1}},
                    Divisao{"trezentas", Repetidas(kInsercao, 300), {128, 128, 44}},
                    Divisao{"pelo_texto", Repetidas(kLonga, 5), {2, 2, 1}},
                    Divisao{"maior_que_um_bloco", {kInsercao, kEnorme, kInsercao, kInsercao}, {1, 1, 2}}),
    NomeDoCaso);

// The first word after any leading comments decides, in either case of letters. It must be the
// whole word, so INSERTS is refused, and a keyword inside a comment or in the body of a procedure
// or block does not count.
TEST(LoteInstrucoes, SoDMLVaiEmBloco)
{
    for (const char* sim : {"INSERT INTO V_IRS VALUES (1)", "/* tabela 1 */\r\n\r\nINSERT INTO V_IRS2_EX VALUES (1)",
                            "delete from V_IRS", "Update V_IRS SET X = 1", "-- nota\nDELETE FROM V_IRS",
                            "/* a */ /* b */ INSERT INTO T VALUES (1)"})
        EXPECT_TRUE(LoteInstrucoes::Agrupavel(QString::fromLatin1(sim))) << sim;
    for (const char* nao : {"COMMIT", "ROLLBACK", "ALTER PROCEDURE P AS BEGIN INSERT INTO T VALUES (1); END",
                            "SELECT * FROM V_IRS", "INSERTS", "/* INSERT */ COMMIT", "SET GENERATOR G TO 1",
                            "EXECUTE BLOCK AS BEGIN DELETE FROM T; END", "-- INSERT\nCOMMIT"})
        EXPECT_FALSE(LoteInstrucoes::Agrupavel(QString::fromLatin1(nao))) << nao;
}

qint64 Gerador(const BasePayroll& base, const char* nome)
{
    // A step of 0 reads the generator without moving it, so looking does not disturb the value
    // compared.
    return base.Inteiro(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QLatin1String(nome)));
}

// What a database holds of the set, the legacy rows and the procedure, as
// text, row by row; with the generators when asked.
QStringList Conteudo(const BasePayroll& base, bool comGeradores)
{
    QStringList linhas;
    // Each table is read in key order, since without ORDER BY the server may return equal contents
    // in different orders and the comparison would fail for no reason. The name at the front
    // becomes each line's prefix, which Linhas filters on.
    const std::pair<const char*, const char*> consultas[] = {
        {"V_IRS2", "SELECT * FROM V_IRS2 ORDER BY ID_TBLIRS2_IRS"},
        {"V_IRS2_EX", "SELECT * FROM V_IRS2_EX ORDER BY ID_TBLIRS2EX_IRX"},
        {"V_IRS", "SELECT * FROM V_IRS ORDER BY ID_IRS"},
        {"procedimento", "SELECT CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(30000)) FROM RDB$PROCEDURES "
                         "WHERE RDB$PROCEDURE_NAME = 'V_IRS2_DO_SEL'"}};
    for (const auto& [nome, sql] : consultas)
        for (const QStringList& linha : base.Linhas(QString::fromLatin1(sql)))
            linhas << QString::fromLatin1(nome) + u':' + linha.join(u'|');
    if (comGeradores)
        linhas << QString::number(Gerador(base, "V_IRS2_EX")) << QString::number(Gerador(base, "V_IRS"));
    return linhas;
}

// The rows of the three tables alone.
QStringList Linhas(const QStringList& conteudo)
{
    // The pattern matches at the start of each element only, so the procedure's line, which begins
    // with its own prefix, and the bare generator numbers drop out.
    return conteudo.filter(QRegularExpression(QStringLiteral("^V_IRS")));
}

TEST(LoteInstrucoes, EmBlocosEUmAUmDeixamOsMesmosDados)
{
    QStringList conteudos[2];
    for (const bool emBlocos : {true, false}) {
        MontagemScripts m;
        m.scptIRS.EmBlocos = emBlocos;
        m.RedefinirProcedimento();
        m.trnIRS().Iniciar();
        m.scptIRS.Execute();
        m.trnIRS().Confirmar();
        // The flag is the index: 0 holds the run one by one, 1 the run in blocks. Each pass has a
        // fresh MontagemScripts, so neither sees the other's rows.
        conteudos[emBlocos] = Conteudo(m.base, true);
        EXPECT_EQ(m.base.ContarLinhas(QStringLiteral("V_IRS2_EX")), 109);
        EXPECT_TRUE(m.ProcedimentoNovoConfirmado());
    }
    // One row of V_IRS2, 109 of V_IRS2_EX, 62 of V_IRS, one line for the procedure's source and
    // two generators. Without this count two equally empty contents would pass as equal.
    EXPECT_EQ(conteudos[0].size(), 1 + 109 + 62 + 1 + 2);
    EXPECT_EQ(conteudos[1], conteudos[0]);
}

// A statement that fails or is refused in the middle of a stretch: the
// per-database update's log, boxes and the database afterwards are those of
// running every statement in a call of its own.
struct FalhaNoTrecho {
    const char* nome;
    VariantePayroll variante;
    qsizetype posicao;     // where the statement goes into the script's lines; -1 none
    QString instrucao;
    // Generators are not undone by a rollback, so they are compared only where this is true; it is
    // passed to Conteudo as comGeradores.
    bool geradoresIguais; // a block that ran partly took values from the generators
};

struct Resultado {
    bool atualizado;
    QStringList log;
    QStringList caixas;
    bool transacaoAtiva;
    QStringList conteudo;
    // Kept apart from conteudo, which leaves the generators out in some cases.
    qint64 geradorV_IRS;
};

Resultado Atualizar(const FalhaNoTrecho& caso, bool emBlocos)
{
    QStringList script = LinhasScriptIRS();
    if (caso.posicao >= 0)
        script.insert(caso.posicao, caso.instrucao);
    Gravadores g;
    MontagemScripts m(caso.variante, script);
    Consulta qryGeral(m.IBConn, m.trnIRS());
    ObterEntidade(qryGeral);
    ScriptAtualizacao emTrechos(script);
    emTrechos.emBlocos = emBlocos;
    Resultado r;
    r.atualizado =
        AtualizarBaseDados(g.destino, m.IBConn, qryGeral, emTrechos, false, QStringLiteral("2026011"), QString())
            .Atualizada();
    r.log = g.linhas.linhas;
    // The box's type letter goes before its message, so an error box saying "Erro ao..." becomes
    // "EErro ao...".
    for (const auto& caixa : g.caixas.caixas)
        r.caixas << QChar(caixa.tipo) + caixa.mensagem;
    // Read before the connection closes, as it is the state the update itself left that matters.
    r.transacaoAtiva = m.trnIRS().Ativa();
    m.IBConn.Fechar();
    r.conteudo = Conteudo(m.base, caso.geradoresIguais);
    r.geradorV_IRS = Gerador(m.base, "V_IRS");
    return r;
}

VariantePayroll LegadoQueFalha()
{
    // Here the database's own variant makes the run fail, so the script goes in unchanged, with -1
    // as the position.
    VariantePayroll variante;
    variante.legadoFalha = true;
    return variante;
}

class FalhaAMeioDeUmTrecho : public testing::TestWithParam<FalhaNoTrecho> {};

TEST_P(FalhaAMeioDeUmTrecho, DaOMesmoQueUmaInstrucaoPorChamada)
{
    const FalhaNoTrecho& caso = GetParam();
    const Resultado emBlocos = Atualizar(caso, true);
    const Resultado umAUm = Atualizar(caso, false);

    EXPECT_FALSE(emBlocos.atualizado);
    EXPECT_EQ(emBlocos.log, umAUm.log);
    // Fatal on failure, because the first box is indexed below.
    ASSERT_EQ(emBlocos.caixas.size(), 1);
    EXPECT_EQ(emBlocos.caixas, umAUm.caixas);
    EXPECT_TRUE(emBlocos.caixas[0].startsWith(QStringLiteral("EErro ao inserir nova Tabela de IRS.\r\n")));
    EXPECT_FALSE(emBlocos.transacaoAtiva);
    EXPECT_FALSE(umAUm.transacaoAtiva);
    EXPECT_EQ(emBlocos.conteudo, umAUm.conteudo);
}

// The refused statement would move the generator V_IRS by 1000 if it ran.
const QString kRecusada = QStringLiteral("UPDATE V_IRS SET VL_MAXIMO_IRS = gen_id(V_IRS, 1000);");

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaAMeioDeUmTrecho,
    testing::Values(
        FalhaNoTrecho{"recusada_na_triagem", {}, 50, kRecusada, true},
        FalhaNoTrecho{"recusada_pelo_servidor_ao_preparar", {}, 50, QStringLiteral("INSERT INTO V_IRS2_EX VALUES (1);"),
                      true},
        FalhaNoTrecho{"recusada_pelo_servidor_ao_executar", {}, 50,
                      QStringLiteral("INSERT INTO V_IRS2_EX VALUES (gen_id(V_IRS2_EX, 1), 2026099, 0, 1, 0, 0, "
                                     "966.00, 0.00, 0.00, '', 0.00, 0.0);"),
                      false},
        FalhaNoTrecho{"gatilho_no_legado", LegadoQueFalha(), -1, QString(), false}),
    NomeDoCaso);

TEST(LoteInstrucoes, UmaInstrucaoRecusadaNuncaCorreEOTrechoEDesfeito)
{
    const FalhaNoTrecho caso{"recusada", {}, 50, kRecusada, true};
    const Resultado r = Atualizar(caso, true);
    // The first log line is skipped; the two after it are the general error and its reason.
    EXPECT_EQ(r.log.mid(1, 2), (QStringList{"Erro ao inserir nova Tabela de IRS.", QString::fromUtf8("Script inválido!")}));
    // An untouched database as the measure: equal rows mean the stretch was undone, and an equal
    // generator means the step of 1000 never ran. The procedure is left out of the comparison,
    // since it has a transaction of its own.
    BasePayroll modelo;
    EXPECT_EQ(r.geradorV_IRS, Gerador(modelo, "V_IRS"));
    // The statements before it ran, and took their keys, as without blocks.
    EXPECT_EQ(Linhas(r.conteudo), Linhas(Conteudo(modelo, false)));
}

} // namespace
