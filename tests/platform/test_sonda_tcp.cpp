/*
 * Probes a local port that accepts, refuses or ignores connections, and checks both the answer of
 * SondarPortaTcp and the time it took. Each case sets up a PortaLocal with one behaviour and
 * passes its number, or a service name of the case's own, to the probe.
 */
#include "PortaLocal.h"
#include "platform/SondaTcp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace {

using Comportamento = PortaLocal::Comportamento;

struct CasoSonda {
    const char* nome;
    Comportamento comportamento;
    const char* maquina;
    const char* servico; // nullptr: the port's number
    int limiteSegundos;
    AlcanceTcp esperado;
};

void PrintTo(const CasoSonda& caso, std::ostream* os)
{
    *os << caso.nome;
}

class SondaTcp : public ::testing::TestWithParam<CasoSonda> {};

// Every case but the dropped SYNs ends long before its limit, which is
// generous so that a loaded machine cannot turn an answer into a timeout.
TEST_P(SondaTcp, DizSeAPortaAceitaRecusaOuNaoRespondeDentroDoLimite)
{
    const CasoSonda& caso = GetParam();
    const PortaLocal porta(caso.comportamento);
    const std::string servico = caso.servico ? caso.servico : std::to_string(porta.Porta());

    // A steady clock, as a change of the system's time during the probe would falsify the
    // interval.
    const auto inicio = std::chrono::steady_clock::now();
    const AlcanceTcp alcance = SondarPortaTcp(caso.maquina, servico, std::chrono::seconds(caso.limiteSegundos));
    const auto decorrido = std::chrono::steady_clock::now() - inicio;

    EXPECT_EQ(alcance, caso.esperado);
    // Ten seconds of slack for a slow machine: a limit of 2 may take up to 12.
    EXPECT_LE(decorrido, std::chrono::seconds(caso.limiteSegundos + 10));
    // No answer may be reported only after the wait: with a limit of 2, not before 1.99 seconds.
    // The 10 ms allow for coarse timers.
    if (caso.esperado == AlcanceTcp::SemResposta) {
        EXPECT_GE(decorrido, std::chrono::seconds(caso.limiteSegundos) - std::chrono::milliseconds(10));
    }
}

// ServicoDesconhecido fails although its port accepts, because the name gives no port number to
// try. The IgnoraSyn cases wait out their whole limit, so theirs is 2 seconds and not 30.
INSTANTIATE_TEST_SUITE_P(
    Casos, SondaTcp,
    ::testing::Values(CasoSonda{"Aceita", Comportamento::Aceita, "127.0.0.1", nullptr, 30, AlcanceTcp::Alcancado},
                      // localhost may resolve to ::1 first, where nothing listens.
                      CasoSonda{"AceitaPeloNome", Comportamento::Aceita, "localhost", nullptr, 30, AlcanceTcp::Alcancado},
                      CasoSonda{"Recusa", Comportamento::Recusa, "127.0.0.1", nullptr, 30, AlcanceTcp::Falhou},
                      CasoSonda{"ServicoDesconhecido", Comportamento::Aceita, "127.0.0.1", "servico-que-nao-existe", 30,
                                AlcanceTcp::Falhou},
                      CasoSonda{"IgnoraSyn", Comportamento::IgnoraSyn, "127.0.0.1", nullptr, 2, AlcanceTcp::SemResposta},
                      CasoSonda{"IgnoraSynPeloNome", Comportamento::IgnoraSyn, "localhost", nullptr, 2,
                                AlcanceTcp::SemResposta}),
    [](const ::testing::TestParamInfo<CasoSonda>& info) { return std::string(info.param.nome); });

} // namespace
