#include "db/PrazoFim.h"

#include "db/Ligacao.h"
#include "platform/SinaisTermino.h"

#include <utility>

PrazoFim::PrazoFim(Ligacao& ligacao, std::function<void()> desistir)
    : ligacao_(ligacao), desistir_(std::move(desistir))
{
}

void PrazoFim::Pedir()
{
    if (pedido_)
        return;
    // From the signal itself: one that came while the program was still
    // starting is read only once a call is under way.
    const auto agora = Relogio::now();
    const auto desde = DesdePrimeiroSinalTermino();
    pedido_ = desde ? agora - *desde : agora;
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
