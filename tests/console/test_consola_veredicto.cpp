// The pre-flight's verdict is the run's: what the run refuses before any
// database (the tool's settings, the report's path, the options), the
// pre-flight refuses with the same status and line.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "ConsolaComDefinicoes.h"
#include "DefinicoesTeste.h"
#include "ImprimirQString.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row is one set of settings and options, run twice on the same database: first as a
// pre-flight, then as a real run.
struct CasoVeredicto {
    const char* nome;
    QByteArray seccaoConsola; // of atualizar-irs.ini
    QStringList opcoes;       // with <base>: the listed database's path
    int estado;
    QString erros; // standard error of both, with <base>; ignored when the run goes on
};

class Veredicto : public ::testing::TestWithParam<CasoVeredicto> {};

// Shared by the four invalid values: zero, negative, text and above 64 must all give this same
// line.
const QString kParaleloInvalido = QString::fromUtf8(
    "ERRO: O valor Paralelo da secção [Consola] de atualizar-irs.ini tem de ser um número de 1 a 64.\n");

// The order matters: the pre-flight goes first, on a database without the table. After a real run
// that succeeds the table would be there, and the pre-flight's verdict would no longer be about
// the same state.
TEST_P(Veredicto, AVerificacaoPreviaDizOQueAExecucaoFaz)
{
    const CasoVeredicto& caso = GetParam();
    BasePayroll base;
    DefinicoesTeste definicoes;
    definicoes.ListarBases({base.Caminho()});
    const ConsolaComDefinicoes consola(caso.seccaoConsola);
    // replaceInStrings edits the list in place and the case is const, so it works on a copy. With
    // the report's case, {"--relatorio", "<base>"} becomes {"--relatorio", path, "--todas"}.
    const QStringList opcoes = QStringList(caso.opcoes).replaceInStrings(QStringLiteral("<base>"), base.Caminho())
                               << QStringLiteral("--todas");
    const QString erros = QString(caso.erros).replace(QStringLiteral("<base>"), base.Caminho());

    const SaidaConsola verificacao = consola.Correr(opcoes + QStringList{QStringLiteral("--verificar")});
    // Checked between the two runs, since afterwards a row couldn't be told from one that the real
    // run wrote.
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 0);
    const SaidaConsola execucao = consola.Correr(opcoes);

    EXPECT_EQ(verificacao.estado, caso.estado) << verificacao.erros.toStdString();
    EXPECT_EQ(execucao.estado, caso.estado) << execucao.erros.toStdString();
    // In this table status 2 stands only for refusals made before any database, so only then is
    // there an exact error line to compare and an empty output to expect.
    const bool recusada = caso.estado == 2;
    if (recusada) {
        EXPECT_EQ(verificacao.erros, erros);
        EXPECT_EQ(execucao.erros, erros);
        EXPECT_TRUE(verificacao.saida.isEmpty()) << verificacao.saida.join(u'\n').toStdString();
    }
    // A refused run leaves 0 rows. The accepted one must have installed the table, 1 row, which
    // shows that the pre-flight's status 0 was kept.
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")),
              recusada ? 0 : 1);
}

// The report's case names the database twice in its error line, and both marks are replaced by the
// path. The valid case leaves erros empty because it isn't compared.
INSTANTIATE_TEST_SUITE_P(
    Casos, Veredicto,
    ::testing::Values(
        CasoVeredicto{"ParaleloZero", "Paralelo=0", {}, 2, kParaleloInvalido},
        CasoVeredicto{"ParaleloNegativo", "Paralelo=-1", {}, 2, kParaleloInvalido},
        CasoVeredicto{"ParaleloTexto", "Paralelo=abc", {}, 2, kParaleloInvalido},
        CasoVeredicto{"ParaleloMil", "Paralelo=1000", {}, 2, kParaleloInvalido},
        CasoVeredicto{"ParaleloValido", "Paralelo=4", {}, 0, {}},
        CasoVeredicto{"ORelatorioNaBase",
                      "",
                      {QStringLiteral("--relatorio"), QStringLiteral("<base>")},
                      2,
                      QString::fromUtf8("ERRO: Não foi possível criar o relatório <base>: é a Base de Dados <base>, "
                                        "listada nas definições\n")},
        CasoVeredicto{"SobreporSemTerminalNemSim",
                      "",
                      {QStringLiteral("--sobrepor")},
                      2,
                      QString::fromUtf8("ERRO: Sem um terminal para confirmar, --sobrepor precisa também de --sim; "
                                        "nada foi alterado.\n")}),
    NomeDoCaso);

} // namespace
