/*
 * Reduces a turn's flags to one outcome, the first match winning, and sums a run's tallies.
 */
#include "update/ResultadoBase.h"

#include "update/ObservadorAtualizacao.h"

#include <numeric>

ResultadoBase ResultadoDe(const TurnoBaseDados& turno)
{
    if (turno.atualizada)
        return ResultadoBase::Atualizada;
    if (turno.ignorada)
        return ResultadoBase::Ignorada;
    if (turno.resultado && turno.resultado->desfecho == ResultadoAtualizacao::Desfecho::JaInstalada)
        return ResultadoBase::JaInstalada;
    if (turno.naoTentada)
        return ResultadoBase::NaoTentada;
    if (turno.desconhecido)
        return ResultadoBase::Desconhecido;
    // No flag set lands here too, so a turn broken off as Interrompida reads as Falhou.
    return ResultadoBase::Falhou;
}

int ResumoExecucao::Total() const
{
    return std::accumulate(contagens_.cbegin(), contagens_.cend(), 0);
}
