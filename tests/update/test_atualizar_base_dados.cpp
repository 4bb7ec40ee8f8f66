#include "AtualizarBaseDados.h"
#include "ErroBD.h"
#include "Gravadores.h"
#include "MontagemScripts.h"
#include "ObterEntidade.h"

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
        return AtualizarBaseDados(m.IBConn, qryGeral, m.scptIRS, sobrepor, kId, kEmail);
    }

    qint64 Brackets() const { return m.base.ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto); }
    QString DataDoConjunto() const
    {
        return m.base.Texto(QStringLiteral("SELECT DS_TBLIRS2_IRS FROM V_IRS2 WHERE ") + kConjunto);
    }

    GravadoresInstalados g;
    MontagemScripts m;
    Consulta qryGeral{m.IBConn, m.IBConn.TransacaoPadrao()};
};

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
    EXPECT_EQ(a.g.linhas.linhas, (QStringList{ja, ja}));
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
    EXPECT_EQ(a.g.linhas.linhas, (QStringList{QString::fromUtf8("Tabela de IRS 2026011 já existe."),
                                              "Tabela de IRS 2026011 antiga removida com sucesso.",
                                              "A introduzir nova Tabela de IRS 2026011"}));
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
    ASSERT_EQ(a.g.linhas.linhas.size(), 6);
    EXPECT_EQ(a.g.linhas.linhas.mid(3), (QStringList{"Erro ao inserir nova Tabela de IRS.", QString::fromUtf8("Script inválido!"),
                                                     QString::fromUtf8("A Base de Dados tem uma Tabela de IRS 2026011 "
                                                                       "diferente da que esta versão instala.")}));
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
              QString::fromUtf8("A Base de Dados tem a Tabela de IRS 2026011 gravada, mas faltam as linhas de IRS de 2026."));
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

TEST(AtualizarBaseDados, UmProcedimentoQueNaoSePodeAlterarFalhaAntesDeSeEscreverNada)
{
    VariantePayroll variante;
    variante.semProcedimento = true;
    Atualizacao a(variante);
    EXPECT_FALSE(a.Atualizar());
    EXPECT_EQ(Caixas(a.g.caixas), QStringLiteral("E"));
    EXPECT_TRUE(a.g.caixas.caixas[0].mensagem.startsWith(QStringLiteral("Erro ao inserir nova Tabela de IRS.\r\n")));
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS2")), 0);
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("VL_MAXIMO_IRS = 888888.88")), 2);
}

// An installation that stopped half-way: the carried set is there, but not
// all of the rest. The next run completes only what is missing.
struct Incompleta {
    const char* nome;
    bool legado;
    bool procedimento;
    QString emFalta;
};

void PrintTo(const Incompleta& caso, std::ostream* os)
{
    *os << caso.nome;
}

const QString kProcedimentoAntigo = QStringLiteral(
    "ALTER PROCEDURE v_irs2_do_sel (id p_integer, tabela p_smallint, version_check p_smallint = null) "
    "RETURNS (remuneracao_mensal p_numeric53, taxa_maxima p_numeric53, parcela vrchar100, "
    "parcela_adicional p_numeric53, taxa_efetiva p_numeric53, tabela_num p_smallint, designacao_tabela vrchar100) "
    "AS BEGIN IF (1 = 0) THEN SUSPEND; END");

class InstalacaoIncompleta : public testing::TestWithParam<Incompleta> {};

TEST_P(InstalacaoIncompleta, ECompletadaEDepoisEncontradaCompleta)
{
    const Incompleta& caso = GetParam();
    Atualizacao a;
    ASSERT_TRUE(a.Atualizar());
    if (caso.legado)
        a.m.base.Executar(QStringLiteral("UPDATE V_IRS SET VL_MAXIMO_IRS = 1 WHERE AA_CIVIL_IRS = 2026 AND ID_IRS = "
                                         "(SELECT MIN(ID_IRS) FROM V_IRS WHERE AA_CIVIL_IRS = 2026)"));
    if (caso.procedimento) {
        // The attachment that redefined the procedure keeps it, idle, and
        // the fixture's redefinition does not wait.
        a.m.IBConn.Fechar();
        a.m.base.Executar(kProcedimentoAntigo);
        a.m.IBConn.Abrir();
    }
    const qint64 chaves = a.m.base.Inteiro(QStringLiteral("SELECT SUM(ID_IRS) FROM V_IRS"));
    a.g.linhas.Limpar();

    EXPECT_TRUE(a.Atualizar());

    const QString ja = QString::fromUtf8("Tabela de IRS 2026011 já existe.");
    EXPECT_EQ(a.g.linhas.linhas,
              (QStringList{ja, QString::fromUtf8("A instalação da Tabela de IRS 2026011 está incompleta: faltam %1. "
                                                 "A completar.").arg(caso.emFalta)}));
    EXPECT_EQ(Caixas(a.g.caixas), QString());
    EXPECT_EQ(a.Brackets(), 109);
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 60);
    EXPECT_EQ(a.m.base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("VL_MAXIMO_IRS = 1")), 0);
    EXPECT_TRUE(a.m.ProcedimentoNovoConfirmado());
    // The legacy rows were written again only when they were missing.
    EXPECT_EQ(a.m.base.Inteiro(QStringLiteral("SELECT SUM(ID_IRS) FROM V_IRS")) == chaves, !caso.legado);

    a.g.linhas.Limpar();
    EXPECT_FALSE(a.Atualizar());
    EXPECT_EQ(a.g.linhas.linhas, QStringList{ja});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, InstalacaoIncompleta,
    testing::Values(Incompleta{"legado", true, false, QStringLiteral("as linhas de IRS de 2026")},
                    Incompleta{"procedimento", false, true, QStringLiteral("o procedimento V_IRS2_DO_SEL")},
                    Incompleta{"ambos", true, true,
                               QStringLiteral("as linhas de IRS de 2026 e o procedimento V_IRS2_DO_SEL")}),
    [](const testing::TestParamInfo<Incompleta>& info) { return std::string(info.param.nome); });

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
