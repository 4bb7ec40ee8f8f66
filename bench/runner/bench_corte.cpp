// Cutting and screening the withholding-tables script, as every run of
// scptIRS does before a statement reaches the server.
#include "update/DivisorInstrucoes.h"
#include "db/Ligacao.h"
#include "payload/Payload.h"
#include "update/ScriptSQL.h"
#include "update/Triagem.h"

#include <benchmark/benchmark.h>

namespace {

QString TextoScript()
{
    return QString::fromLatin1(CarregarRecursoTexto(QStringLiteral("script_sql")));
}

void BM_CortarScript(benchmark::State& estado)
{
    const QString texto = TextoScript();
    for (auto _ : estado)
        benchmark::DoNotOptimize(DividirInstrucoes(texto));
    estado.SetBytesProcessed(estado.iterations() * texto.size() * sizeof(QChar));
}
BENCHMARK(BM_CortarScript);

void BM_CortarProcedimento(benchmark::State& estado)
{
    const QString texto = TextoProcedimentoV_IRS2_DO_SEL();
    for (auto _ : estado)
        benchmark::DoNotOptimize(DividirInstrucoes(texto));
    estado.SetBytesProcessed(estado.iterations() * texto.size() * sizeof(QChar));
}
BENCHMARK(BM_CortarProcedimento);

void BM_TriarScript(benchmark::State& estado)
{
    Ligacao ligacao;
    ScriptSQL runner(ligacao.TransacaoPadrao());
    const QStringList instrucoes = DividirInstrucoes(TextoScript());
    for (auto _ : estado) {
        for (const QString& instrucao : instrucoes) {
            QString texto = instrucao;
            bool saltar = false;
            scptIRSStatement(runner, texto, saltar);
            benchmark::DoNotOptimize(saltar);
        }
    }
    estado.SetItemsProcessed(estado.iterations() * instrucoes.size());
}
BENCHMARK(BM_TriarScript);

void BM_CortarETriarScript(benchmark::State& estado)
{
    Ligacao ligacao;
    ScriptSQL runner(ligacao.TransacaoPadrao());
    const QString texto = TextoScript();
    for (auto _ : estado) {
        for (QString instrucao : DividirInstrucoes(texto)) {
            bool saltar = false;
            scptIRSStatement(runner, instrucao, saltar);
            benchmark::DoNotOptimize(saltar);
        }
    }
}
BENCHMARK(BM_CortarETriarScript);

} // namespace

BENCHMARK_MAIN();
