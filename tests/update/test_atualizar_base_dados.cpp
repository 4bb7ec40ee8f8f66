#include "update/AtualizarBaseDados.h"
#include "update/DescricaoInstalacao.h"
#include "db/ErroBD.h"
#include "Gravadores.h"
#include "MontagemScripts.h"
#include "db/ObterEntidade.h"

#include <gtest/gtest.h>

namespace {

const QString kId = QStringLiteral("2026011");
const QString kEmail = QStringLiteral("suporte@exemplo.pt");
const QString kConjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");

// The per-database update on one fresh database, as the update run calls
// it: connected, the company name already read (which leaves the
// transaction started by a query).
struct Atualizacao {
    explicit Atualizacao(const VariantePayroll& variante = {}, const QStringList& script = LinhasScriptIRS())
        : m(variante, script)
    {
        ObterEntidade(qryGeral);
    }

    bool Atualizar(bool sobrepor = false)
    {
        return AtualizarBaseDados(g.destino, m.IBConn, qryGeral, ScriptAtualizacao(m.scptIRS.SQL()), sobrepor, kId,
                                  kEmail)
            .Atualizada();
    }

    qint64 Brackets() const { return m.base.ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto); }
    QString DataDoConjunto() const
    {
        return m.base.Texto(QStringLiteral("SELECT DS_TBLIRS2_IRS FROM V_IRS2 WHERE ") + kConjunto);
    }

    Gravadores g;
    MontagemScripts m;
    Consulta qryGeral{m.IBConn, m.IBConn.TransacaoPadrao()};
};

// The line after "já existe." for a set that is left alone.
QString LinhaDiferencas(const QString& diferencas)
{
    return diferencas + QString::fromUtf8("; nada foi alterado: para a reinstalar, use atualizar-irs-consola --sobrepor.");
}

const QString kConjuntoDifere = QString::fromUtf8("as linhas da Tabela de IRS 2026011 diferem das que esta versão instala");
const QString kLegadoDifere = QString::fromUtf8("as linhas de IRS de 2026 diferem das que esta versão instala");
const QString kProcedimentoDifere = QString::fromUtf8("o procedimento V_IRS2_DO_SEL difere do que esta versão instala");

QString Capitular(QString texto)
{
    texto[0] = texto[0].toUpper();
    return texto;
}

QString Caixas(const GravadorCaixas& caixas)
{
    QString tipos;
    for (const auto& c : caixas.caixas)
        tipos += QChar(c.tipo);
    return tipos;
}

TEST(AtualizarBaseDados, UmaBaseNovaRecebeOConjuntoEConfirmaOProcedimento)
{
    Atualizacao a;
    EXPECT_TRUE(a.Atualizar());
    EXPECT_EQ(a.g.linhas.linhas, QStringList{"A introduzir nova Tabela de IRS 2026011"});
    EXPECT_EQ(Caixas(a.g.caixas), QString());
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS2"), kConjunto), 1);
    EXPECT_EQ(a.Brackets(), 109);
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 60);
    EXPECT_TRUE(a.m.ProcedimentoNovoConfirmado());
    EXPECT_FALSE(a.m.trnIRS().Ativa());
}

TEST(AtualizarBaseDados, SemV_IRS2UmaCaixaDeErroDeCincoLinhasENadaEscrito)
{
    VariantePayroll variante;
    variante.semTabelaV_IRS2 = true;
    Atualizacao a(variante);
    EXPECT_FALSE(a.Atualizar());
    const QString path = a.m.IBConn.Path();
    EXPECT_EQ(a.g.linhas.linhas,
              (QStringList{path + QString::fromUtf8(" - Estrutura da base de dados não suportada."), "",
                           QString::fromUtf8("Contacte a Assistência Técnica da NTQ para agendar a atualização da base de dados."),
                           "", "E-mail: " + kEmail}));
    ASSERT_EQ(Caixas(a.g.caixas), QStringLiteral("E"));
    EXPECT_TRUE(a.g.caixas.caixas[0].mensagem.startsWith(path));
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("VL_MAXIMO_IRS = 888888.88")), 2);
    EXPECT_FALSE(a.m.ProcedimentoNovoConfirmado());
}

TEST(AtualizarBaseDados, SemOModuloSoUmaLinhaNoLog)
{
    VariantePayroll variante;
    variante.semModuloV = true;
    Atualizacao a(variante);
    EXPECT_FALSE(a.Atualizar());
    EXPECT_EQ(a.g.linhas.linhas,
              QStringList{a.m.IBConn.Path() + QString::fromUtf8(" - Modulo de Vencimentos não está registado.")});
    EXPECT_EQ(Caixas(a.g.caixas), QString());
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS2")), 0);
}

TEST(AtualizarBaseDados, UmConjuntoJaPresenteFicaIntactoEAChamadaSeguinteComecaLimpa)
{
    VariantePayroll variante;
    variante.comConjunto2026011 = true;
    Atualizacao a(variante);
    EXPECT_FALSE(a.Atualizar());
    // The refused call left its transaction started; the next one ends it.
    EXPECT_TRUE(a.m.trnIRS().IniciadaExplicitamente());
    EXPECT_FALSE(a.Atualizar());
    const QString ja = QString::fromUtf8("Tabela de IRS 2026011 já existe.");
    const QString difere =
        LinhaDiferencas(Capitular(kConjuntoDifere) + ", " + kLegadoDifere + " e " + kProcedimentoDifere);
    EXPECT_EQ(a.g.linhas.linhas, (QStringList{ja, difere, ja, difere}));
    EXPECT_EQ(Caixas(a.g.caixas), QString());
    EXPECT_EQ(a.Brackets(), 2);
    EXPECT_EQ(a.DataDoConjunto(), QStringLiteral("2026.01.01"));
}

TEST(AtualizarBaseDados, SobreporApagaPrimeiroOConjuntoAntigo)
{
    VariantePayroll variante;
    variante.comConjunto2026011 = true;
    Atualizacao a(variante);
    EXPECT_TRUE(a.Atualizar(true));
    // The removal is told once the script's first COMMIT has committed it.
    EXPECT_EQ(a.g.linhas.linhas, (QStringList{QString::fromUtf8("Tabela de IRS 2026011 já existe."),
                                              "A introduzir nova Tabela de IRS 2026011",
                                              "Tabela de IRS 2026011 antiga removida com sucesso."}));
    EXPECT_EQ(a.Brackets(), 109);
    EXPECT_EQ(a.DataDoConjunto(), QStringLiteral("2026.02.03"));
}

TEST(AtualizarBaseDados, SobreporComUmScriptQueFalhaAntesDoPrimeiroCommitRepoeOConjuntoAntigo)
{
    VariantePayroll variante;
    variante.comConjunto2026011 = true;
    QStringList script = LinhasScriptIRS();
    script.insert(2, QStringLiteral("UPDATE V_IRS2 SET AA_TBLIRS2_IRS = 0;"));
    Atualizacao a(variante, script);
    EXPECT_FALSE(a.Atualizar(true));
    // No removal is told: it was rolled back.
    EXPECT_EQ(a.g.linhas.linhas,
              (QStringList{QString::fromUtf8("Tabela de IRS 2026011 já existe."), "A introduzir nova Tabela de IRS 2026011",
                           "Erro ao inserir nova Tabela de IRS.", QString::fromUtf8("Script inválido!"),
                           QString::fromUtf8("A Base de Dados tem o procedimento V_IRS2_DO_SEL desta versão e uma Tabela "
                                             "de IRS 2026011 diferente da desta versão, mas não tem as linhas de IRS de "
                                             "2026 desta versão.")}));
    EXPECT_EQ(Caixas(a.g.caixas), QStringLiteral("E"));
    EXPECT_EQ(a.Brackets(), 2);
    EXPECT_EQ(a.DataDoConjunto(), QStringLiteral("2026.01.01"));
}

TEST(AtualizarBaseDados, UmApagarFalhadoParaAAtualizacaoComUmaCaixa)
{
    VariantePayroll variante;
    variante.comConjunto2026011 = true;
    Atualizacao a(variante);
    a.m.base.Executar(QStringLiteral("CREATE TRIGGER V_IRS2_SEM_APAGAR FOR V_IRS2 BEFORE DELETE AS "
                                     "BEGIN EXCEPTION EDB_NTQ$_ACESSDENIED; END"));
    // The trigger is committed by another attachment: see it from here.
    a.m.IBConn.Fechar();
    a.m.IBConn.Abrir();

    EXPECT_FALSE(a.Atualizar(true));

    ASSERT_GE(a.g.linhas.linhas.size(), 3);
    EXPECT_EQ(a.g.linhas.linhas[0], QString::fromUtf8("Tabela de IRS 2026011 já existe."));
    EXPECT_EQ(a.g.linhas.linhas[1], QStringLiteral("Erro ao eliminar tabela IRS 2026011 antiga."));
    EXPECT_FALSE(a.g.linhas.linhas.contains(QStringLiteral("A introduzir nova Tabela de IRS 2026011")));
    ASSERT_EQ(Caixas(a.g.caixas), QStringLiteral("E"));
    EXPECT_TRUE(a.g.caixas.caixas[0].mensagem.contains(QStringLiteral("EDB_NTQ$_ACESSDENIED")))
        << a.g.caixas.caixas[0].mensagem.toStdString();
    EXPECT_EQ(a.Brackets(), 2);
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS2")), 1);
    EXPECT_FALSE(a.m.ProcedimentoNovoConfirmado());
}

TEST(AtualizarBaseDados, UmaFalhaNoLegadoMantemOConjuntoDizOQueFaltaEAExecucaoSeguinteTentaSoIsso)
{
    VariantePayroll variante;
    variante.legadoFalha = true;
    Atualizacao a(variante);
    EXPECT_FALSE(a.Atualizar());
    ASSERT_GE(a.g.linhas.linhas.size(), 3) << a.g.linhas.linhas.join('|').toStdString();
    EXPECT_EQ(a.g.linhas.linhas[1], QStringLiteral("Erro ao inserir nova Tabela de IRS."));
    EXPECT_EQ(a.g.linhas.linhas.last(),
              QString::fromUtf8("A Base de Dados tem o procedimento V_IRS2_DO_SEL desta versão e a Tabela de IRS 2026011 "
                                "desta versão, mas não tem as linhas de IRS de 2026 desta versão."));
    EXPECT_EQ(Caixas(a.g.caixas), QStringLiteral("E"));
    EXPECT_EQ(a.Brackets(), 109);
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("VL_MAXIMO_IRS = 888888.88")), 2);
    // Redefined first, in a transaction of its own.
    EXPECT_TRUE(a.m.ProcedimentoNovoConfirmado());

    a.g.linhas.Limpar();
    EXPECT_FALSE(a.Atualizar());
    ASSERT_GE(a.g.linhas.linhas.size(), 3);
    EXPECT_EQ(a.g.linhas.linhas.mid(0, 3),
              (QStringList{QString::fromUtf8("Tabela de IRS 2026011 já existe."),
                           QString::fromUtf8("A instalação da Tabela de IRS 2026011 está incompleta: faltam as linhas "
                                             "de IRS de 2026. A completar."),
                           QStringLiteral("Erro ao inserir nova Tabela de IRS.")}));
    EXPECT_EQ(a.Brackets(), 109);
}

// The set's first segment refused (a trigger on one bracket row): the
// procedure stays redefined, and the last line says so beside what is not
// there.
TEST(AtualizarBaseDados, UmPrimeiroSegmentoRecusadoDizQueOProcedimentoFicouEOConjuntoNao)
{
    Atualizacao a;
    a.m.IBConn.Fechar();
    a.m.base.Executar(QStringLiteral("CREATE TRIGGER V_IRS2_EX_RECUSA FOR V_IRS2_EX BEFORE INSERT AS "
                                     "BEGIN IF (NEW.VL_INCIDENCIA_IRX = 1042.00) THEN EXCEPTION EDB_NTQ$_ACESSDENIED; END"));
    a.m.IBConn.Abrir();

    EXPECT_FALSE(a.Atualizar());

    ASSERT_FALSE(a.g.linhas.linhas.isEmpty());
    EXPECT_EQ(a.g.linhas.linhas.last(),
              QString::fromUtf8("A Base de Dados tem o procedimento V_IRS2_DO_SEL desta versão, mas não tem a Tabela de "
                                "IRS 2026011 nem as linhas de IRS de 2026 desta versão."));
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS2")), 0);
    EXPECT_TRUE(a.m.ProcedimentoNovoConfirmado());
}

TEST(AtualizarBaseDados, UmProcedimentoQueNaoSePodeAlterarFalhaAntesDeSeEscreverNada)
{
    VariantePayroll variante;
    variante.semProcedimento = true;
    Atualizacao a(variante);
    EXPECT_FALSE(a.Atualizar());
    EXPECT_EQ(Caixas(a.g.caixas), QStringLiteral("E"));
    EXPECT_TRUE(a.g.caixas.caixas[0].mensagem.startsWith(QStringLiteral("Erro ao inserir nova Tabela de IRS.\r\n")));
    ASSERT_FALSE(a.g.linhas.linhas.isEmpty());
    EXPECT_EQ(a.g.linhas.linhas.last(), QString::fromUtf8("A Base de Dados não tem o procedimento V_IRS2_DO_SEL, a "
                                                          "Tabela de IRS 2026011 nem as linhas de IRS de 2026 desta versão."));
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS2")), 0);
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("VL_MAXIMO_IRS = 888888.88")), 2);
}

const QString kProcedimentoAntigo = QStringLiteral(
    "ALTER PROCEDURE v_irs2_do_sel (id p_integer, tabela p_smallint, version_check p_smallint = null) "
    "RETURNS (remuneracao_mensal p_numeric53, taxa_maxima p_numeric53, parcela vrchar100, "
    "parcela_adicional p_numeric53, taxa_efetiva p_numeric53, tabela_num p_smallint, designacao_tabela vrchar100) "
    "AS BEGIN IF (1 = 0) THEN SUSPEND; END");

// A later version of the payroll product's own definition.
const QString kProcedimentoPosterior = QStringLiteral(
    "ALTER PROCEDURE v_irs2_do_sel (id p_integer, tabela p_smallint, version_check p_smallint = null) "
    "RETURNS (remuneracao_mensal p_numeric53, taxa_maxima p_numeric53, parcela vrchar100, "
    "parcela_adicional p_numeric53, taxa_efetiva p_numeric53, tabela_num p_smallint, designacao_tabela vrchar100) "
    "AS BEGIN tabela_num = 8; SUSPEND; END");

// What may not change, byte for byte.
struct Conteudo {
    QByteArray procedimento;
    QList<QStringList> legado, cabecalhos, escaloes;
    bool operator==(const Conteudo&) const = default;
};

Conteudo Ler(const BasePayroll& base)
{
    return {base.Bytes(QStringLiteral("SELECT CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(8000)) FROM RDB$PROCEDURES "
                                      "WHERE RDB$PROCEDURE_NAME = "
                                      "'V_IRS2_DO_SEL'")),
            base.Linhas(QStringLiteral("SELECT * FROM V_IRS ORDER BY ID_IRS")),
            base.Linhas(QStringLiteral("SELECT * FROM V_IRS2 ORDER BY ID_TBLIRS2_IRS")),
            base.Linhas(QStringLiteral("SELECT * FROM V_IRS2_EX ORDER BY 1"))};
}

// The one step the fixture takes on the procedure: the attachment that
// redefined it keeps it, idle, and the fixture's redefinition does not wait.
void RedefinirProcedimento(Atualizacao& a, const QString& sql)
{
    a.m.IBConn.Fechar();
    a.m.base.Executar(sql);
    a.m.IBConn.Abrir();
}

// A database in one of the states that sites have, and what a run does with
// it: only what this program leaves half-way with the set present (the set,
// none of the carried legacy rows, the carried procedure) is completed;
// every other state with the set present is left exactly as it is.
struct EstadoDaBase {
    const char* nome;
    bool comConjuntoAntigo; // VariantePayroll::comConjunto2026011
    bool instalar;          // the whole installation first
    QString alteracao;      // then this statement, committed by the fixture
    bool procedimento;      // the statement redefines the procedure
    QStringList linhas;
    bool atualizada;
};

void PrintTo(const EstadoDaBase& caso, std::ostream* os)
{
    *os << caso.nome;
}

const QString kJa = QString::fromUtf8("Tabela de IRS 2026011 já existe.");

class ConjuntoJaPresente : public testing::TestWithParam<EstadoDaBase> {};

TEST_P(ConjuntoJaPresente, SoOQueEsteProgramaDeixouAMeioECompletado)
{
    const EstadoDaBase& caso = GetParam();
    VariantePayroll variante;
    variante.comConjunto2026011 = caso.comConjuntoAntigo;
    Atualizacao a(variante);
    if (caso.instalar) {
        ASSERT_TRUE(a.Atualizar());
    }
    if (!caso.alteracao.isEmpty()) {
        if (caso.procedimento)
            RedefinirProcedimento(a, caso.alteracao);
        else
            a.m.base.Executar(caso.alteracao);
    }
    const Conteudo antes = Ler(a.m.base);
    a.g.linhas.Limpar();

    EXPECT_EQ(a.Atualizar(), caso.atualizada);

    EXPECT_EQ(a.g.linhas.linhas, caso.linhas);
    EXPECT_EQ(Caixas(a.g.caixas), QString());
    if (!caso.atualizada) {
        EXPECT_TRUE(Ler(a.m.base) == antes) << "the database changed";
        return;
    }
    EXPECT_EQ(a.Brackets(), 109);
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 60);
    EXPECT_TRUE(a.m.ProcedimentoNovoConfirmado());
    // Complete now, and left as it is from here on.
    a.g.linhas.Limpar();
    EXPECT_FALSE(a.Atualizar());
    EXPECT_EQ(a.g.linhas.linhas, QStringList{kJa});
}

// The two legacy rows of 2026 the fixture starts with, written again after
// the set: as the database had them, but not as this program leaves them
// half-way, since they are younger than the set's header.
const QString kLegadoComoEra = QStringLiteral(
    "EXECUTE BLOCK AS BEGIN DELETE FROM V_IRS WHERE AA_CIVIL_IRS = 2026; "
    "INSERT INTO V_IRS VALUES (gen_id(V_IRS, 1), 2026, 0, 0, 1, 0, 0, 888888.88); "
    "INSERT INTO V_IRS VALUES (gen_id(V_IRS, 1), 2026, 1, 1, 2, 9, 0, 888888.88); END");

INSTANTIATE_TEST_SUITE_P(
    Casos, ConjuntoJaPresente,
    testing::Values(
        EstadoDaBase{"nova", false, false, {}, false, {QStringLiteral("A introduzir nova Tabela de IRS 2026011")}, true},
        EstadoDaBase{"conjunto_com_outras_linhas", true, false, {}, false,
                     {kJa, LinhaDiferencas(Capitular(kConjuntoDifere) + ", " + kLegadoDifere + " e " + kProcedimentoDifere)},
                     false},
        EstadoDaBase{"completa", false, true, {}, false, {kJa}, false},
        EstadoDaBase{"completa_depois_procedimento_posterior", false, true, kProcedimentoPosterior, true,
                     {kJa, LinhaDiferencas(Capitular(kProcedimentoDifere))}, false},
        EstadoDaBase{"completa_depois_uma_linha_de_2026_corrigida", false, true,
                     QStringLiteral("UPDATE V_IRS SET VL_MAXIMO_IRS = 1 WHERE ID_IRS = "
                                    "(SELECT MIN(ID_IRS) FROM V_IRS WHERE AA_CIVIL_IRS = 2026)"),
                     false, {kJa, LinhaDiferencas(Capitular(kLegadoDifere))}, false},
        EstadoDaBase{"completa_depois_linhas_de_2026_reescritas", false, true, kLegadoComoEra, false,
                     {kJa, LinhaDiferencas(Capitular(kLegadoDifere))}, false},
        // The original tool's: the script's two COMMITs passed, its last
        // commit (the procedure's) failed.
        EstadoDaBase{"a_meio_da_ferramenta_original", false, true, kProcedimentoAntigo, true,
                     {kJa, LinhaDiferencas(Capitular(kProcedimentoDifere))}, false}),
    [](const testing::TestParamInfo<EstadoDaBase>& info) { return std::string(info.param.nome); });

TEST(EstadoInstalacao, OVerboConcordaComOQueFalta)
{
    const ParteEmFalta procedimento{QStringLiteral("o procedimento V_IRS2_DO_SEL"), ParteEmFalta::Numero::Singular};
    const ParteEmFalta linhas{QStringLiteral("as linhas de IRS de 2026"), ParteEmFalta::Numero::Plural};
    EXPECT_EQ(Faltam({procedimento}), QStringLiteral("falta o procedimento V_IRS2_DO_SEL"));
    EXPECT_EQ(Faltam({linhas}), QStringLiteral("faltam as linhas de IRS de 2026"));
    EXPECT_EQ(Faltam({linhas, procedimento}),
              QStringLiteral("faltam as linhas de IRS de 2026 e o procedimento V_IRS2_DO_SEL"));
    // The number is the part's own, whatever its name begins with.
    const ParteEmFalta escaloes{QStringLiteral("2 escalões da Tabela de IRS 2026011"), ParteEmFalta::Numero::Plural};
    EXPECT_EQ(Faltam({escaloes}), QString::fromUtf8("faltam 2 escalões da Tabela de IRS 2026011"));
}

// V_IRS2 is there but a table the script writes is not: the reservation of
// the three tables fails, as the statement that writes it would, before
// anything is written.
class TabelaDoScriptEmFalta : public testing::TestWithParam<const char*> {};

TEST_P(TabelaDoScriptEmFalta, FalhaComoUmaInstrucaoAntesDeEscrever)
{
    const QString tabela = QString::fromLatin1(GetParam());
    Atualizacao a;
    a.m.IBConn.Fechar();
    a.m.base.Executar(QStringLiteral("DROP TABLE ") + tabela);
    a.m.IBConn.Abrir();

    EXPECT_FALSE(a.Atualizar());

    ASSERT_FALSE(a.g.linhas.linhas.isEmpty());
    EXPECT_EQ(a.g.linhas.linhas[0], QStringLiteral("Erro ao inserir nova Tabela de IRS."));
    EXPECT_FALSE(a.g.linhas.linhas.contains(QStringLiteral("A introduzir nova Tabela de IRS 2026011")));
    ASSERT_EQ(Caixas(a.g.caixas), QStringLiteral("E"));
    EXPECT_TRUE(a.g.caixas.caixas[0].mensagem.startsWith(QStringLiteral("Erro ao inserir nova Tabela de IRS.\r\n")));
    EXPECT_TRUE(a.g.caixas.caixas[0].mensagem.contains(tabela)) << a.g.caixas.caixas[0].mensagem.toStdString();
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS2")), 0);
    EXPECT_FALSE(a.m.ProcedimentoNovoConfirmado());
}

INSTANTIATE_TEST_SUITE_P(Tabelas, TabelaDoScriptEmFalta, testing::Values("V_IRS", "V_IRS2_EX"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(AtualizarBaseDados, UmaVerificacaoQueFalhaSaiDaAtualizacaoComOErro)
{
    VariantePayroll variante;
    variante.semTabelaModulo = true;
    Atualizacao a(variante);
    EXPECT_THROW(a.Atualizar(), ErroBD);
    EXPECT_FALSE(a.qryGeral.Aberta());
    EXPECT_TRUE(a.g.linhas.linhas.isEmpty());
}

} // namespace
