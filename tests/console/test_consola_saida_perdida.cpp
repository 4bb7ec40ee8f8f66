// A log that can't be written stops nothing: every database is updated, the
// report is written, and the status says that the log was lost.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "DefinicoesTeste.h"
#include "EstadosConjunto.h"
#include "ImprimirQString.h"
#include "ProcessoConsola.h"

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct CasoSaida {
    const char* nome;
    // What the shell does with the program ("$0" "$@"), and the status it
    // returns as the program's.
    const char* comando;
    const char* perdida; // the report's saida_perdida, up to the reason
    // Through the test server: the client's network code and its signals.
    bool rede = false;
};

class SaidaPerdida : public ::testing::TestWithParam<CasoSaida> {};

TEST_P(SaidaPerdida, TodasAtualizadasRelatorioEscritoEstado5)
{
    const auto servidor = ServidorTeste::DoAmbiente();
    if (GetParam().rede && !servidor)
        GTEST_SKIP() << MotivoSemServidor;
    DefinicoesTeste definicoes;
    std::vector<std::unique_ptr<BasePayroll>> bases;
    QStringList caminhos;
    for (int i = 0; i < 3; ++i) {
        bases.push_back(GetParam().rede ? std::make_unique<BasePayroll>(VariantePayroll{}, *servidor)
                                        : std::make_unique<BasePayroll>());
        caminhos << bases.back()->Caminho();
    }
    if (GetParam().rede)
        definicoes.EscreverUtilizador(RegistryPorTcp(caminhos.join(u';'), servidor->servidor, servidor->password));
    else
        definicoes.ListarBases(caminhos);
    QTemporaryDir pasta;
    const QString relatorio = pasta.filePath(QStringLiteral("r.json"));

    QProcess processo;
    processo.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"), QString::fromUtf8(GetParam().comando), QStringLiteral(CONSOLA),
                    QStringLiteral("--todas"), QStringLiteral("--relatorio"), relatorio});
    ASSERT_TRUE(processo.waitForFinished(120000));
    const QString erros = QString::fromUtf8(processo.readAllStandardError());

    EXPECT_EQ(processo.exitCode(), 5) << erros.toStdString();
    for (const auto& base : bases)
        EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 1);
    const QJsonObject r = LerRelatorioJson(relatorio);
    EXPECT_EQ(r[QStringLiteral("codigo_saida")].toInt(), 5);
    EXPECT_EQ(r[QStringLiteral("resumo")].toObject()[QStringLiteral("atualizada")].toInt(), 3);
    EXPECT_TRUE(r[QStringLiteral("saida_perdida")].toString().startsWith(QString::fromUtf8(GetParam().perdida)))
        << r[QStringLiteral("saida_perdida")].toString().toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("r.json")});
}

INSTANTIATE_TEST_SUITE_P(
    Saidas, SaidaPerdida,
    ::testing::Values(
        CasoSaida{"PipeFechadoPorHead", R"("$0" "$@" | head -c 20 >/dev/null; exit "${PIPESTATUS[0]}")",
                  "saída padrão (Broken pipe)"},
        CasoSaida{"PipeFechadoPorHeadPelaRede", R"("$0" "$@" | head -c 20 >/dev/null; exit "${PIPESTATUS[0]}")",
                  "saída padrão (Broken pipe)", true},
        CasoSaida{"SaidaPadraoNumDispositivoCheio", R"(exec "$0" "$@" >/dev/full)", "saída padrão (No space left"},
        // Nothing the program opens takes the closed output's place.
        CasoSaida{"SaidaPadraoFechada", R"(exec "$0" "$@" >&-)", "saída padrão (Bad file descriptor)"},
        CasoSaida{"SaidaDeErroNumDispositivoCheio", R"(exec "$0" "$@" 2>/dev/full >/dev/null)",
                  "saída de erro (No space left"}),
    NomeDoCaso);

} // namespace
