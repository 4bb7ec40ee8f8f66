#include "db/PrazoChamada.h"

#include "db/Ligacao.h"

#include <utility>

PrazoChamada::PrazoChamada(Ligacao& ligacao, std::function<void()> desistir)
    : ligacao_(ligacao), desistir_(std::move(desistir))
{
}

void PrazoChamada::EmEspera()
{
    const int limite = ligacao_.LimiteChamadas();
    const std::optional<Relogio::time_point> desde = ligacao_.ChamadaDesde();
    if (limite <= 0 || !desde) {
        passo_ = Passo::Nenhum;
        return;
    }
    if (desde != chamada_) {
        chamada_ = desde;
        passo_ = Passo::Nenhum;
    }
    const auto decorrido = Relogio::now() - *desde;
    const auto prazo = std::chrono::seconds(limite);
    if (passo_ == Passo::Nenhum && decorrido >= prazo) {
        passo_ = Passo::Cancelada;
        ligacao_.ExpirarChamada();
    }
    if (passo_ == Passo::Cancelada && decorrido >= prazo + kCorte) {
        passo_ = Passo::Cortada;
        ligacao_.CortarLigacao();
    }
    if (passo_ == Passo::Cortada && decorrido >= prazo + kCorte + kDesistencia)
        desistir_();
}
