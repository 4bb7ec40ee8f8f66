#include "ui/PedidoAplicar.h"

#include "payload/Conjunto.h"
#include "update/ExecucaoAtualizacao.h"

namespace {

// The selector's current item: on Linux /dados/CASO.fdb and /dados/caso.fdb
// are two databases, and comparing texts without regard to case would
// update the other one. Only a text set by code that names no item exactly
// is looked up that way.
qsizetype IndiceSelecionado(const EscolhaAplicar& escolha)
{
    if (escolha.indice >= 0 && escolha.indice < escolha.valores.size())
        return escolha.indice;
    for (qsizetype i = 0; i < escolha.descricoes.size(); ++i)
        if (escolha.descricoes[i].compare(escolha.texto, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList BasesEscolhidas(const EscolhaAplicar& escolha)
{
    if (escolha.todas)
        return escolha.valores;
    const qsizetype selecionado = IndiceSelecionado(escolha);
    if (selecionado < 0 || selecionado >= escolha.valores.size())
        return {};
    return {escolha.valores[selecionado]};
}

} // namespace

std::optional<PedidoAtualizacao> PedidoDeAplicar(const EscolhaAplicar& escolha, Caixas& caixas)
{
    if (escolha.sobrepor && !ConfirmarSobreposicao(caixas))
        return std::nullopt;
    return PedidoAtualizacao{BasesEscolhidas(escolha), escolha.sobrepor, IdentificadorConjunto(), {}};
}
