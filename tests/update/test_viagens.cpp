#include "update/ExecucaoAtualizacao.h"
#include "Gravadores.h"
#include "shell/Interrupcao.h"
#include "MontagemScripts.h"
#include "ProxyLocal.h"
#include "VistaTeste.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// What an update run asks of the network, through a proxy to the test
// server that counts the client's round trips and the connections it opens.
namespace {

struct Corrida {
    long viagens = 0;
    int ligacoes = 0;
    QStringList linhas;
};

// The run over the bases given, all through the proxy, with the tool's
// probe of the server's port before each attachment that needs one.
Corrida Correr(const std::vector<std::unique_ptr<BasePayroll>>& bases, const ServidorTeste& servidor)
{
    ProxyLocal proxy(servidor.servidor.section(QLatin1Char('/'), 1).toInt());
    Gravadores g;
    VistaTeste vista;
    for (const auto& base : bases)
        vista.caminhos << base->Caminho();
    vista.todas = true;
    Ligacao IBConn;
    bases.front()->Configurar(IBConn);
    IBConn.Parametros().servidor = QStringLiteral("127.0.0.1/%1").arg(proxy.Porta());
    IBConn.Parametros().tempoLimiteSegundos = 30;
    Consulta qryGeral{IBConn, IBConn.TransacaoPadrao()};
    const PedidoInterrupcao interrupcao;
    ComponentesAtualizacao componentes{IBConn, qryGeral, QStringLiteral("suporte@exemplo.pt"), interrupcao, g.destino};
    vista.Aplicar(componentes);
    proxy.EsperarSemLigacoes();
    return {proxy.TomarViagens(), proxy.Aceites(), g.linhas.linhas};
}

std::vector<std::unique_ptr<BasePayroll>> Bases(int quantas, const ServidorTeste& servidor)
{
    std::vector<std::unique_ptr<BasePayroll>> bases;
    for (int i = 0; i < quantas; ++i)
        bases.push_back(std::make_unique<BasePayroll>(VariantePayroll{}, servidor));
    return bases;
}

} // namespace

// Connecting, reserving, the company name with both checks, the procedure,
// the set, the legacy rows and detaching: fourteen round trips for a fresh
// database, and the database updated.
TEST(Viagens, UmaBaseNovaEmCatorzeViagensNoMaximo)
{
    const auto servidor = ServidorTeste::DoAmbiente();
    if (!servidor)
        GTEST_SKIP() << MotivoSemServidor;
    const auto bases = Bases(1, *servidor);

    const Corrida corrida = Correr(bases, *servidor);

    EXPECT_LE(corrida.viagens, 14);
    EXPECT_EQ(corrida.linhas.last(), QStringLiteral("Todas as Bases de Dados atualizadas com sucesso."));
    EXPECT_EQ(bases[0]->ContarLinhas(QStringLiteral("V_IRS2_EX"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 109);
}

// The port of a server is probed once in a run: three databases on one
// server open one probe's connection and three attachments.
TEST(Viagens, APortaDoServidorESondadaUmaVezPorExecucao)
{
    const auto servidor = ServidorTeste::DoAmbiente();
    if (!servidor)
        GTEST_SKIP() << MotivoSemServidor;
    const auto bases = Bases(3, *servidor);

    const Corrida corrida = Correr(bases, *servidor);

    EXPECT_EQ(corrida.ligacoes, 1 + 3);
    EXPECT_EQ(corrida.linhas.last(), QStringLiteral("Todas as Bases de Dados atualizadas com sucesso."));
    // A second run probes again: the server may have gone since.
    EXPECT_EQ(Correr(bases, *servidor).ligacoes, 1 + 3);
}
