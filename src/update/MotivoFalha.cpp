/*
 * Turns a caught exception into a turn's failure record, and tells why a finished turn fell short.
 */
#include "update/MotivoFalha.h"

#include "db/ErroBD.h"
#include "update/ObservadorAtualizacao.h"
#include "update/ResultadoBase.h"

FalhaTurno FalhaDe(MotivoFalha motivo, const std::exception& erro)
{
    FalhaTurno falha{motivo, {}, {}};
    if (const auto* erroBD = dynamic_cast<const ErroBD*>(&erro)) {
        falha.sqlstate = erroBD->sqlstate();
        // Code 0 leaves codigo empty, not present with 0.
        if (erroBD->codigo() != 0)
            falha.codigo = erroBD->codigo();
    }
    return falha;
}

std::optional<FalhaTurno> FalhaDoTurno(const TurnoBaseDados& turno)
{
    switch (ResultadoDe(turno)) {
    case ResultadoBase::Atualizada:
    case ResultadoBase::JaInstalada:
        return std::nullopt;
    default:
        // A turn with no falha set yields Erro, without codes.
        return turno.falha.value_or(FalhaTurno{});
    }
}
