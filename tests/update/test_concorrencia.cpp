#include "update/AtualizarBaseDados.h"
#include "update/EstadoInstalacao.h"
#include "update/LigacoesConcorrentes.h"
#include "shell/Interrupcao.h"
#include "Gravadores.h"
#include "MontagemScripts.h"

#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <thread>

// Other attachments to the database under update, through the test server:
// the payroll product holding v_irs2_do_sel, and a second update.
namespace {

const QString kId = QStringLiteral("2026011");
const QString kConjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");

struct Concorrencia : testing::Test {
    void SetUp() override
    {
        servidor = ServidorTeste::DoAmbiente();
        if (!servidor)
            GTEST_SKIP() << MotivoSemServidor;
        base = std::make_unique<BasePayroll>(VariantePayroll{}, *servidor);
        base->Configurar(IBConn);
        IBConn.Abrir();
        base->Configurar(outra);
        outra.Abrir();
    }

    bool Atualizar()
    {
        return AtualizarBaseDados(g.destino, IBConn, qryGeral, script, false, kId, QStringLiteral("s@e.pt")).Atualizada();
    }

    // True when the update ended in the end of the program.
    bool AtualizacaoInterrompida()
    {
        try {
            Atualizar();
        } catch (const Interrupcao&) {
            return true;
        }
        return false;
    }

    bool ProcedimentoNovo() const
    {
        return base->Inteiro(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = "
                                            "'V_IRS2_DO_SEL' AND RDB$PROCEDURE_SOURCE CONTAINING 'EDB_NTQ$_ACESSDENIED'"))
            == 1;
    }

    void EsperarNadaEscrito() const
    {
        EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2")), 0);
        EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("VL_MAXIMO_IRS = 888888.88")), 2);
        EXPECT_FALSE(ProcedimentoNovo());
    }

    // An attachment as a user of the server's own, created first (its name
    // as CREATE USER takes it, and as the attachment gives it).
    void LigarComo(Ligacao& ligacao, const QString& nomeSql, const QString& nome) const
    {
        base->Executar(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD 'outra-chave'").arg(nomeSql));
        base->Configurar(ligacao);
        ligacao.Parametros().utilizador = nome;
        ligacao.Parametros().password = QByteArrayLiteral("outra-chave");
        ligacao.Abrir();
    }

    std::optional<ServidorTeste> servidor;
    std::unique_ptr<BasePayroll> base;
    Gravadores g;
    Ligacao IBConn;
    ScriptAtualizacao script{LinhasScriptIRS()};
    Consulta qryGeral{IBConn, IBConn.TransacaoPadrao()};
    Ligacao outra; // the other workstation
};

// The product called the procedure once and keeps its transaction open: a
// redefinition that does not wait fails "in use"; one that waits is given it.
TEST_F(Concorrencia, UmProcedimentoChamadoPorOutraLigacaoParadaERedefinido)
{
    Consulta chamada(outra, outra.TransacaoPadrao());
    chamada.DefinirSQL(QStringLiteral("SELECT COUNT(*) FROM v_irs2_do_sel(2026011, 0, 1)"));
    chamada.Abrir();
    chamada.Fechar();

    EXPECT_TRUE(Atualizar()) << g.linhas.linhas.join('\n').toStdString();
    EXPECT_TRUE(ProcedimentoNovo());
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
    EXPECT_TRUE(outra.TransacaoPadrao().Ativa());
}

// The product calls the new procedure while the script writes the set: the
// procedure was redefined and committed before, and nothing after it asks
// for the procedure again, so the caller costs the update nothing.
TEST_F(Concorrencia, OProcedimentoNovoChamadoPorOutraLigacaoDuranteOScriptNaoFazFalharAAtualizacao)
{
    Consulta chamada(outra, outra.TransacaoPadrao());
    chamada.DefinirSQL(QStringLiteral("SELECT COUNT(*) FROM v_irs2_do_sel(2026011, 0, 1)"));
    int instrucoes = 0;
    qint64 linhasDaChamada = 0;
    script.entreInstrucoes = [&] {
        if (++instrucoes != 50)
            return;
        chamada.Abrir();
        linhasDaChamada = chamada.Inteiro(0);
        chamada.Fechar();
    };

    EXPECT_TRUE(Atualizar()) << g.linhas.linhas.join('\n').toStdString();
    EXPECT_EQ(linhasDaChamada, 7); // the new procedure's seven tables
    EXPECT_TRUE(g.caixas.caixas.empty());
    EXPECT_TRUE(ProcedimentoNovo());
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 60);
    EXPECT_TRUE(outra.TransacaoPadrao().Ativa());
}

// Even a reader standing in the middle of the procedure's rows gives it up
// to a redefinition that waits.
TEST_F(Concorrencia, UmProcedimentoQueOutraLigacaoEstaALerERedefinidoNaMesma)
{
    outra.Fechar();
    base->Executar(QStringLiteral(
        "ALTER PROCEDURE v_irs2_do_sel (id p_integer, tabela p_smallint, version_check p_smallint = null) "
        "RETURNS (remuneracao_mensal p_numeric53, taxa_maxima p_numeric53, parcela vrchar100, "
        "parcela_adicional p_numeric53, taxa_efetiva p_numeric53, tabela_num p_smallint, designacao_tabela vrchar100) "
        "AS BEGIN FOR SELECT RDB$RELATION_ID FROM RDB$RELATIONS INTO :tabela_num DO SUSPEND; END"));
    outra.Abrir();
    Consulta leitura(outra, outra.TransacaoPadrao());
    leitura.DefinirSQL(QStringLiteral("SELECT tabela_num FROM v_irs2_do_sel(2026011, 0, 1)"));
    leitura.Abrir();
    ASSERT_TRUE(leitura.TemLinha());

    EXPECT_TRUE(Atualizar()) << g.linhas.linhas.join('\n').toStdString();
    EXPECT_TRUE(ProcedimentoNovo());
    EXPECT_TRUE(leitura.Proxima());
}

// Another attachment is changing the procedure and has not committed: the
// redefinition waits for it, then gives up; nothing is written, the line
// names the procedure and who else is attached, and the error box shows the
// insert's failure with the server's text.
TEST_F(Concorrencia, UmProcedimentoPresoPorOutraLigacaoParaAAtualizacaoAntesDeSeEscreverNada)
{
    Transacao alteracao(outra);
    alteracao.ExecutarImediato(TextoProcedimentoV_IRS2_DO_SEL());

    EXPECT_FALSE(Atualizar());

    const QStringList& linhas = g.linhas.linhas;
    ASSERT_GE(linhas.size(), 3) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("A introduzir nova Tabela de IRS 2026011"));
    EXPECT_EQ(linhas[1], IBConn.Path()
                             + QString::fromUtf8(" - O procedimento V_IRS2_DO_SEL está em uso por outra ligação a esta "
                                                 "Base de Dados; nada foi alterado. Feche o Tarvo nos outros postos e "
                                                 "aplique de novo."));
    EXPECT_TRUE(linhas[2].startsWith(QString::fromUtf8("Ligação de utilizador SYSDBA, endereço 127.0.0.1/")))
        << linhas[2].toStdString();
    EXPECT_TRUE(linhas[2].contains(QStringLiteral(", processo /"))) << linhas[2].toStdString();
#ifndef _WIN32
    // Under Wine the Linux client behind the bridge names Wine's loader.
    EXPECT_TRUE(linhas[2].endsWith(QStringLiteral("test_update"))) << linhas[2].toStdString();
#endif
    ASSERT_EQ(g.caixas.caixas.size(), 1u);
    EXPECT_EQ(g.caixas.caixas[0].tipo, 'E');
    EXPECT_TRUE(g.caixas.caixas[0].mensagem.startsWith(QStringLiteral("Erro ao inserir nova Tabela de IRS.\r\n")));
    EXPECT_TRUE(g.caixas.caixas[0].mensagem.contains(QStringLiteral("V_IRS2_DO_SEL")))
        << g.caixas.caixas[0].mensagem.toStdString();
    EXPECT_EQ(linhas.mid(3, 1), QStringList{QStringLiteral("Erro ao inserir nova Tabela de IRS.")});
    EsperarNadaEscrito();

    // Once the other attachment lets go, the next run installs everything.
    alteracao.Reverter();
    g.linhas.Limpar();
    EXPECT_TRUE(Atualizar()) << g.linhas.linhas.join('\n').toStdString();
    EXPECT_TRUE(ProcedimentoNovo());
}

// Overwriting, with the procedure held: the old set's delete is rolled
// back with the rest, so no line says it was removed, and the last line
// says what the database holds: its old set and old procedure.
TEST_F(Concorrencia, ASobreposicaoComOProcedimentoPresoNaoDizQueRemoveu)
{
    VariantePayroll variante;
    variante.comConjunto2026011 = true;
    base = std::make_unique<BasePayroll>(variante, *servidor);
    IBConn.Fechar();
    base->Configurar(IBConn);
    IBConn.Abrir();
    outra.Fechar();
    base->Configurar(outra);
    outra.Abrir();
    Transacao alteracao(outra);
    alteracao.ExecutarImediato(TextoProcedimentoV_IRS2_DO_SEL());

    EXPECT_FALSE(
        AtualizarBaseDados(g.destino, IBConn, qryGeral, script, true, kId, QStringLiteral("s@e.pt")).Atualizada());

    const QStringList& linhas = g.linhas.linhas;
    EXPECT_FALSE(linhas.contains(QStringLiteral("Tabela de IRS 2026011 antiga removida com sucesso.")))
        << linhas.join('\n').toStdString();
    ASSERT_GE(linhas.size(), 3);
    EXPECT_EQ(linhas.mid(0, 2), (QStringList{QString::fromUtf8("Tabela de IRS 2026011 já existe."),
                                             QStringLiteral("A introduzir nova Tabela de IRS 2026011")}));
    EXPECT_EQ(linhas.last(), QString::fromUtf8("A Base de Dados tem um procedimento V_IRS2_DO_SEL diferente do desta "
                                               "versão e uma Tabela de IRS 2026011 diferente da desta versão, mas não "
                                               "tem as linhas de IRS de 2026 desta versão."));
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 2);
}

// SYSDBA sees every attachment; a user of the server's own (its own name:
// other tests create theirs at the same time) only their own.
TEST_F(Concorrencia, QuemVeTodasAsLigacoes)
{
    EXPECT_TRUE(VeTodasAsLigacoes(qryGeral));
    qryGeral.Fechar();
    Ligacao utilizador;
    LigarComo(utilizador, QStringLiteral("TESTE_SO_AS_SUAS"), QStringLiteral("TESTE_SO_AS_SUAS"));
    Consulta consulta(utilizador, utilizador.TransacaoPadrao());
    EXPECT_FALSE(VeTodasAsLigacoes(consulta));
}

// Another attachment's user as the server keeps it: a name of digits is a
// name, "007", not the number 7.
TEST_F(Concorrencia, UmUtilizadorDeAlgarismosMostraOSeuNome)
{
    Ligacao agente;
    LigarComo(agente, QStringLiteral("\"007\""), QStringLiteral("007"));

    QStringList utilizadores;
    for (const LigacaoConcorrente& ligacao : LerLigacoesConcorrentes(qryGeral))
        utilizadores << ligacao.utilizador;
    EXPECT_TRUE(utilizadores.contains(QStringLiteral("007"))) << utilizadores.join(", ").toStdString();
}

// The end of the program while the redefinition's commit is at work (a
// commit trigger that takes seconds once the new procedure is there): the
// cancelled commit is that end, not a failure to report in the error box.
TEST_F(Concorrencia, UmCommitCanceladoParaOFimDoProgramaEOFimENaoUmaFalha)
{
    base->Executar(QStringLiteral(
        "CREATE TRIGGER commit_lento ON TRANSACTION COMMIT AS DECLARE inicio TIMESTAMP; BEGIN "
        "IF (EXISTS(SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'V_IRS2_DO_SEL' "
        "AND RDB$PROCEDURE_SOURCE CONTAINING 'EDB_NTQ$_ACESSDENIED')) THEN BEGIN "
        "inicio = CAST('NOW' AS TIMESTAMP); "
        "WHILE (DATEDIFF(MILLISECOND FROM inicio TO CAST('NOW' AS TIMESTAMP)) < 10000) DO inicio = inicio; "
        "END END"));
    // An attachment knows the database's triggers from its start.
    IBConn.Fechar();
    IBConn.Abrir();
    PedidoInterrupcao pedido;
    script.paragem = &pedido;
    std::thread fim;
    // After the redefinition's one statement: its commit comes next.
    script.entreInstrucoes = [&] {
        if (!fim.joinable())
            fim = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                pedido.Pedir();
                IBConn.CancelarOperacao();
            });
    };

    const bool interrompida = AtualizacaoInterrompida();
    ASSERT_TRUE(fim.joinable());
    fim.join();

    EXPECT_TRUE(interrompida) << g.linhas.linhas.join('\n').toStdString();
    EXPECT_TRUE(g.caixas.caixas.empty()) << g.caixas.caixas.front().mensagem.toStdString();
    EsperarNadaEscrito();
}

// The end of the program while the update's transaction is starting (a
// start trigger that takes seconds for this attachment alone): the
// cancelled start is that end, not a failure to report in the error box.
TEST_F(Concorrencia, UmInicioCanceladoParaOFimDoProgramaEOFimENaoUmaFalha)
{
    base->Executar(QStringLiteral("CREATE TABLE ligacao_lenta (id INTEGER)"));
    base->Executar(QStringLiteral(
        "CREATE TRIGGER inicio_lento ON TRANSACTION START AS DECLARE inicio TIMESTAMP; BEGIN "
        "IF (EXISTS(SELECT 1 FROM ligacao_lenta WHERE id = CURRENT_CONNECTION)) THEN BEGIN "
        "inicio = CAST('NOW' AS TIMESTAMP); "
        "WHILE (DATEDIFF(MILLISECOND FROM inicio TO CAST('NOW' AS TIMESTAMP)) < 10000) DO inicio = inicio; "
        "END END"));
    IBConn.Fechar();
    IBConn.Abrir();
    qint64 id = 0;
    {
        Transacao leitura(IBConn);
        Consulta consulta(IBConn, leitura);
        consulta.DefinirSQL(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        consulta.AbrirValorInteiro();
        id = consulta.Inteiro(0);
    }
    base->Executar(QStringLiteral("INSERT INTO ligacao_lenta VALUES (%1)").arg(id));
    PedidoInterrupcao pedido;
    script.paragem = &pedido;
    std::thread fim([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pedido.Pedir();
        IBConn.CancelarOperacao();
    });

    const bool interrompida = AtualizacaoInterrompida();
    fim.join();

    EXPECT_TRUE(interrompida) << g.linhas.linhas.join('\n').toStdString();
    EXPECT_TRUE(g.caixas.caixas.empty()) << g.caixas.caixas.front().mensagem.toStdString();
    EsperarNadaEscrito();
}

// Another update holds the three tables: this one fails at once, before
// writing, and says so.
TEST_F(Concorrencia, UmaSegundaAtualizacaoDaMesmaBaseFalhaDeImediatoAntesDeEscrever)
{
    OpcoesTransacao opcoes;
    opcoes.reservas = QStringList{QStringLiteral("V_IRS2"), QStringLiteral("V_IRS2_EX"), QStringLiteral("V_IRS")};
    Transacao primeira(outra, opcoes);
    primeira.Iniciar();

    EXPECT_FALSE(Atualizar());

    const QStringList& linhas = g.linhas.linhas;
    ASSERT_GE(linhas.size(), 2) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas[0], IBConn.Path()
                             + QString::fromUtf8(" - Está em curso outra atualização desta Base de Dados (as tabelas "
                                                 "de IRS estão reservadas por outra ligação); nada foi alterado."));
    EXPECT_TRUE(linhas[1].startsWith(QString::fromUtf8("Ligação de utilizador SYSDBA"))) << linhas[1].toStdString();
    EsperarNadaEscrito();
    primeira.Reverter();
}

// Whoever holds the three tables, a writer of the payroll product with a
// change to V_IRS it has not committed for one: the update fails at once,
// before writing, with the same words.
TEST_F(Concorrencia, UmaEscritaPorConfirmarNoutraLigacaoTambemRecusaAntesDeEscrever)
{
    Transacao escrita(outra);
    escrita.ExecutarImediato(QStringLiteral("UPDATE V_IRS SET VL_MAXIMO_IRS = 1 WHERE AA_CIVIL_IRS = 2025"));

    EXPECT_FALSE(Atualizar());

    ASSERT_FALSE(g.linhas.linhas.isEmpty());
    EXPECT_EQ(g.linhas.linhas[0], IBConn.Path()
                                      + QString::fromUtf8(" - Está em curso outra atualização desta Base de Dados (as "
                                                          "tabelas de IRS estão reservadas por outra ligação); nada foi "
                                                          "alterado."));
    EsperarNadaEscrito();
    escrita.Reverter();
}

// The moments at which a second update of the same database may start,
// between two statements of the first, by the script's statements screened
// so far: none (the procedure's, before its commit), in the set's and in
// the legacy section, and just after each COMMIT of the script. The last
// COMMIT ends the first update: after it the second finds the set there.
struct Momento {
    const char* nome;
    int instrucoes;
    bool primeiraAcabada = false;
};

void PrintTo(const Momento& m, std::ostream* os)
{
    *os << m.nome;
}

class SegundaAtualizacao : public Concorrencia, public testing::WithParamInterface<Momento> {};

// The second fails before writing with the update's own words, never the
// engine's; the first completes, and the set is there once.
TEST_P(SegundaAtualizacao, FalhaAntesDeEscreverEmQualquerMomentoDaPrimeira)
{
    Consulta qryOutra(outra, outra.TransacaoPadrao());
    const ScriptAtualizacao scptOutra(LinhasScriptIRS());

    // The first call follows the procedure's redefinition, each of the
    // others a screened statement of the script.
    int chamadas = 0;
    std::optional<bool> segunda;
    QStringList linhasDaSegunda;
    script.entreInstrucoes = [&] {
        const int triadas = chamadas++;
        if (segunda || triadas != GetParam().instrucoes)
            return;
        Gravadores proprios;
        segunda =
            AtualizarBaseDados(proprios.destino, outra, qryOutra, scptOutra, false, kId, QStringLiteral("s@e.pt"))
                .Atualizada();
        linhasDaSegunda = proprios.linhas.linhas;
    };

    EXPECT_TRUE(Atualizar()) << g.linhas.linhas.join('\n').toStdString();

    ASSERT_TRUE(segunda.has_value()) << "the moment never came";
    EXPECT_FALSE(*segunda);
    ASSERT_FALSE(linhasDaSegunda.isEmpty());
    if (GetParam().primeiraAcabada)
        EXPECT_EQ(linhasDaSegunda[0], QString::fromUtf8("Tabela de IRS 2026011 já existe."))
            << linhasDaSegunda.join('\n').toStdString();
    else
        EXPECT_TRUE(linhasDaSegunda[0].endsWith(QString::fromUtf8(
            " - Está em curso outra atualização desta Base de Dados (as tabelas de IRS estão reservadas por outra "
            "ligação); nada foi alterado.")))
            << linhasDaSegunda.join('\n').toStdString();
    const QString todas = (g.linhas.linhas + linhasDaSegunda).join('\n');
    EXPECT_FALSE(todas.contains(QStringLiteral("lock conflict"))) << todas.toStdString();
    EXPECT_TRUE(g.caixas.caixas.empty());
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2")), 1);
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 60);
    EXPECT_TRUE(ProcedimentoNovo());
}

// The script's first COMMIT is its 111th statement, its second the 173rd,
// the last.
INSTANTIATE_TEST_SUITE_P(Momentos, SegundaAtualizacao,
                         testing::Values(Momento{"durante_o_procedimento", 0}, Momento{"no_conjunto", 50},
                                         Momento{"logo_depois_do_primeiro_commit", 111},
                                         Momento{"no_legado", 130}, Momento{"logo_depois_do_segundo_commit", 173, true}),
                         [](const testing::TestParamInfo<Momento>& info) { return std::string(info.param.nome); });

// Two updates of one database, the second started while the first is in
// its script: the second fails before writing, the first completes, and the
// set is there once.
TEST_F(Concorrencia, UmaAtualizacaoIniciadaDuranteOScriptDeOutraFalhaEOConjuntoEEscritoUmaVez)
{
    Consulta qryOutra(outra, outra.TransacaoPadrao());
    const ScriptAtualizacao scptOutra(LinhasScriptIRS());

    int instrucoes = 0;
    bool segunda = true;
    script.entreInstrucoes = [&] {
        // In the set's segment, and again in the legacy one.
        if (++instrucoes == 50 || instrucoes == 120) {
            Gravadores proprios;
            segunda = segunda
                && !AtualizarBaseDados(proprios.destino, outra, qryOutra, scptOutra, false, kId,
                                       QStringLiteral("s@e.pt"))
                        .Atualizada();
            EXPECT_TRUE(proprios.linhas.linhas.join('\n').contains(QString::fromUtf8("outra atualização")))
                << proprios.linhas.linhas.join('\n').toStdString();
        }
    };

    EXPECT_TRUE(Atualizar()) << g.linhas.linhas.join('\n').toStdString();
    EXPECT_TRUE(segunda);
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2")), 1);
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2_EX"), kConjunto), 109);
    EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 60);
}

} // namespace
