#include "PrazoFim.h"

#include "Ligacao.h"

#include <utility>

PrazoFim::PrazoFim(Ligacao& ligacao, std::function<void()> desistir)
    : ligacao_(ligacao), desistir_(std::move(desistir))
{
}

void PrazoFim::Pedir()
{
    if (!pedido_)
        pedido_ = Relogio::now();
}

void PrazoFim::EmEspera()
{
    if (!pedido_)
        return;
    const auto decorrido = Relogio::now() - *pedido_;
    if (decorrido >= kCorte + kDesistencia)
        desistir_();
    else if (decorrido >= kCorte && !std::exchange(cortada_, true))
        ligacao_.CortarLigacao();
}
