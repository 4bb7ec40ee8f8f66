// Databases in the states that sites have, through both front ends: only
// this program's own half-way state is completed; every other one is left
// exactly as it is, with a line that says what differs; and the pre-flight
// foresees each outcome.
#include "CasosNomeados.h"
#include "EstadosConjunto.h"
#include "ImprimirQString.h"
#include "JanelaAplicar.h"
#include "ProcessoConsola.h"
#include "payload/Payload.h"

#include <gtest/gtest.h>

namespace {

// The lines are compared whole, so these texts must match the programs' wording to the letter,
// accents and final period included.
const QString kInicio = QString::fromUtf8("Início da atualização da Base de dados Empresa de Teste, Lda.");
// Expected wherever the set's row in V_IRS2 is present before the run. EscaloesSemCabecalho
// deletes that row, so it is the one case without this line.
const QString kJaExiste = QString::fromUtf8("Tabela de IRS 2026011 já existe.");
// Each run here lists a single database, so its summary is either this line or kTodas; no mixed
// result can occur.
const QString kNenhuma = QStringLiteral("Nenhuma Base de Dados foi atualizada com sucesso.");
const QString kTodas = QStringLiteral("Todas as Bases de Dados atualizadas com sucesso.");

// Puts the fixed ending after a difference, which therefore comes without its own period: "Não há
// linhas de IRS de 2026" becomes "Não há linhas de IRS de 2026; nada foi alterado: para a
// reinstalar, use atualizar-irs-consola --sobrepor."
QString Reinstalar(const char* diferencas)
{
    return QString::fromUtf8(diferencas)
           + QString::fromUtf8("; nada foi alterado: para a reinstalar, use atualizar-irs-consola --sobrepor.");
}

// The carried procedure with one of its parameters written otherwise.
QString ProcedimentoCom(const char* de, const char* para)
{
    QString texto = TextoProcedimentoV_IRS2_DO_SEL();
    // QString::replace changes every occurrence and reports nothing when there is none, so the
    // fragment must match the carried text in spelling and spacing. An unmatched one would leave
    // the procedure equal to the installed one.
    texto.replace(QString::fromUtf8(de), QString::fromUtf8(para));
    return texto;
}

// The cases fill this by position, so a field added or moved here means changing every braced list
// below.
struct CasoEstado {
    const char* nome;
    EstadoConjunto inicial;
    bool semChaveEscaloes;  // V_IRS2_EX without its cascading key
    // Order counts: LegadoTodoSubstituido deletes the 2026 rows first and then inserts its own
    // single row.
    QStringList alteracoes; // then these statements, each committed
    bool sobrepor;          // the console with --sobrepor --sim; the window can't
    QStringList linhas;     // the database's own lines, between its start line and the summary; %1 the path
    bool completada;        // ends as a fresh installation; otherwise nothing may change
    const char* previsao;   // the pre-flight's words for it
};

class EstadosNasDuasFrentes : public ::testing::TestWithParam<CasoEstado> {};

TEST_P(EstadosNasDuasFrentes, LinhasCaixasEstadoEConteudo)
{
    const CasoEstado& caso = GetParam();
    // Built once, by the first case to run, and then shared. It is only text: the database and the
    // settings it came from are gone when the lambda returns, before this case creates its own
    // settings.
    static const QString instalada = [] {
        DefinicoesTeste definicoes;
        return ConteudoIRS(*BaseNoEstado(EstadoConjunto::Completa, definicoes));
    }();
    DefinicoesTeste definicoes;
    VariantePayroll variante;
    variante.semChaveEscaloes = caso.semChaveEscaloes;
    // Makes a new database on every call, so the console and the window each start from the same
    // state and neither sees what the other did.
    const auto preparar = [&] {
        auto base = BaseNoEstado(caso.inicial, definicoes, variante);
        for (const QString& sql : caso.alteracoes)
            base->Executar(sql);
        // The expected lines are those of one database, so only this one is listed. It is done
        // after BaseNoEstado, which works with the same settings object.
        definicoes.ListarBases({base->Caminho()});
        return base;
    };
    // Builds the log both front ends should give: start line, the case's lines, summary. It uses
    // replace and not arg because most lines have no %1, and arg warns when it finds no marker.
    // The copy is needed because replace edits in place and the case is const.
    const auto esperadas = [&](const BasePayroll& base) {
        QStringList linhas{kInicio};
        for (const QString& linha : caso.linhas)
            linhas << QString(linha).replace(QStringLiteral("%1"), base.Caminho());
        return linhas << (caso.completada ? kTodas : kNenhuma);
    };
    // One text serves for both: the console's standard error and the window's boxes must equal it,
    // final newline included.
    const QString caixa = caso.completada ? QString::fromUtf8("INFORMAÇÃO: ") + kTodas + u'\n'
                                          : QStringLiteral("ERRO: ") + kNenhuma + u'\n';
    // A completed database is held against another one, the fresh installation; a refused one is
    // held against itself, through the snapshot taken before its run.
    const auto verificarConteudo = [&](const BasePayroll& base, const QString& antes) {
        if (caso.completada)
            EXPECT_EQ(ConteudoIRS(base), instalada);
        else
            EXPECT_EQ(InstantaneoIRS(base), antes) << "the database changed";
    };

    // The pre-flight gets these same options plus --verificar, so it foresees exactly the run that
    // follows it.
    QStringList opcoes{QStringLiteral("--todas")};
    if (caso.sobrepor)
        opcoes << QStringLiteral("--sobrepor") << QStringLiteral("--sim");
    const auto daConsola = preparar();
    // Taken before the pre-flight, not just before the run, so that a write by either of them
    // shows up in the comparison.
    const QString antes = InstantaneoIRS(*daConsola);
    const SaidaConsola verificacao = CorrerConsola(opcoes + QStringList{QStringLiteral("--verificar")});
    const SaidaConsola consola = CorrerConsola(opcoes);
    // Stops the test here when there is no output, since the next check reads the first line.
    ASSERT_FALSE(verificacao.saida.isEmpty());
    // The line has the form path, forecast, reason, for example "<path>: não seria atualizada:
    // ...". Only the part before the reason is checked.
    EXPECT_TRUE(verificacao.saida[0].startsWith(daConsola->Caminho() + QStringLiteral(": ")
                                                + QString::fromUtf8(caso.previsao) + QStringLiteral(": ")))
        << verificacao.saida[0].toStdString();
    EXPECT_EQ(verificacao.estado, consola.estado);
    // One database gives 0 when completed and 2 when refused. Status 1, some updated and some not,
    // needs at least two.
    EXPECT_EQ(consola.estado, caso.completada ? 0 : 2);
    // The console opens the block with the database's path, which the window's log lacks; from
    // there on the lines must be the same.
    EXPECT_EQ(SemResumoDeFalhas(consola.saida), QStringList{LinhaDaBase(daConsola->Caminho())} + esperadas(*daConsola));
    EXPECT_EQ(SemResumoDeFalhas(consola.erros), caixa);
    verificarConteudo(*daConsola, antes);

    if (caso.sobrepor)
        return;
    // The console may have completed the first database, so the window needs its own, with its own
    // path and snapshot.
    const auto daJanela = preparar();
    const QString antesNaJanela = InstantaneoIRS(*daJanela);
    const AplicarNaJanela janela = AplicarComJanela(1);
    EXPECT_EQ(janela.log, esperadas(*daJanela));
    EXPECT_EQ(janela.caixas, caixa);
    verificarConteudo(*daJanela, antesNaJanela);
}

const char* const kNaoSeria = "não seria atualizada";

// MeioCaminhoDesteProgramaCompletado is the only case that is completed. EscaloesSemCabecalho
// needs the cascading key left out: with it, deleting the V_IRS2 row would take the 109 rows of
// V_IRS2_EX along. SemCascataComSobrepor is refused for the same reason seen from the other side.
// NuloEmVezDeVazio shows that NULL and an empty string count as different.
INSTANTIATE_TEST_SUITE_P(
    Casos, EstadosNasDuasFrentes,
    ::testing::Values(
        CasoEstado{"LegadoTodoAtualizado",
                   EstadoConjunto::Completa,
                   false,
                   {QStringLiteral("UPDATE V_IRS SET VL_MAXIMO_IRS = VL_MAXIMO_IRS - 1 WHERE AA_CIVIL_IRS = 2026")},
                   false,
                   {kJaExiste, Reinstalar("As linhas de IRS de 2026 diferem das que esta versão instala")},
                   false,
                   kNaoSeria},
        CasoEstado{"LegadoTodoApagado",
                   EstadoConjunto::Completa,
                   false,
                   {QStringLiteral("DELETE FROM V_IRS WHERE AA_CIVIL_IRS = 2026")},
                   false,
                   {kJaExiste, Reinstalar("Não há linhas de IRS de 2026")},
                   false,
                   kNaoSeria},
        CasoEstado{"LegadoTodoSubstituido",
                   EstadoConjunto::Completa,
                   false,
                   {QStringLiteral("DELETE FROM V_IRS WHERE AA_CIVIL_IRS = 2026"),
                    QStringLiteral("INSERT INTO V_IRS VALUES (gen_id(V_IRS, 1), 2026, 0, 0, 1, 0, 0, 777777.77)")},
                   false,
                   {kJaExiste, Reinstalar("As linhas de IRS de 2026 diferem das que esta versão instala")},
                   false,
                   kNaoSeria},
        CasoEstado{"UmaLinhaDoLegadoEditada",
                   EstadoConjunto::Completa,
                   false,
                   {QStringLiteral("UPDATE V_IRS SET VL_MAXIMO_IRS = 1 WHERE ID_IRS = "
                                   "(SELECT MIN(ID_IRS) FROM V_IRS WHERE AA_CIVIL_IRS = 2026)")},
                   false,
                   {kJaExiste, Reinstalar("As linhas de IRS de 2026 diferem das que esta versão instala")},
                   false,
                   kNaoSeria},
        CasoEstado{"MeioCaminhoDesteProgramaCompletado",
                   EstadoConjunto::MeioCaminho,
                   false,
                   {},
                   false,
                   {kJaExiste,
                    QString::fromUtf8("A instalação da Tabela de IRS 2026011 está incompleta: faltam as linhas de IRS "
                                      "de 2026. A completar."),
                    QStringLiteral("Base de Dados atualizada com sucesso.")},
                   true,
                   "seria atualizada"},
        CasoEstado{"PadraoDeUmParametroAlterado",
                   EstadoConjunto::Completa,
                   false,
                   {ProcedimentoCom("version_check p_smallint = null)", "version_check p_smallint = 1)")},
                   false,
                   {kJaExiste, Reinstalar("O procedimento V_IRS2_DO_SEL difere do que esta versão instala")},
                   false,
                   kNaoSeria},
        CasoEstado{"TipoDeUmParametroAlterado",
                   EstadoConjunto::Completa,
                   false,
                   {ProcedimentoCom("tabela p_smallint,", "tabela p_integer,")},
                   false,
                   {kJaExiste, Reinstalar("O procedimento V_IRS2_DO_SEL difere do que esta versão instala")},
                   false,
                   kNaoSeria},
        CasoEstado{"SemCascataComSobrepor",
                   EstadoConjunto::Completa,
                   true,
                   {},
                   true,
                   {kJaExiste, QString::fromUtf8("%1 - Apagar a Tabela de IRS 2026011 antiga deixaria os seus 109 "
                                                 "escalões em V_IRS2_EX (a Base de Dados não os apaga com ela); nada "
                                                 "foi alterado.")},
                   false,
                   kNaoSeria},
        CasoEstado{
            "EscaloesSemCabecalho",
            EstadoConjunto::Completa,
            true,
            {QStringLiteral("DELETE FROM V_IRS2 WHERE ID_TBLIRS2_IRS = 2026011")},
            false,
            {QString::fromUtf8("Há 109 escalões da Tabela de IRS 2026011 em V_IRS2_EX sem a sua linha em V_IRS2; "
                               "nada foi alterado.")},
            false,
            kNaoSeria},
        CasoEstado{"NuloEmVezDeVazio",
                   EstadoConjunto::Completa,
                   false,
                   {QStringLiteral("UPDATE V_IRS2_EX SET DS_ABATER_IRX = NULL WHERE DS_ABATER_IRX = ''")},
                   false,
                   {kJaExiste, Reinstalar("As linhas da Tabela de IRS 2026011 diferem das que esta versão instala")},
                   false,
                   kNaoSeria}),
    NomeDoCaso);

} // namespace
