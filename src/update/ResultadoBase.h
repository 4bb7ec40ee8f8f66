#pragma once

#include <array>
#include <cstddef>

struct TurnoBaseDados;

// How one database came out of a run, or what the pre-flight check says of
// it. Worded only where a report or a summary is written.
enum class ResultadoBase {
    Atualizada,
    JaInstalada, // the set was found complete: nothing written
    Falhou,
    NaoTentada,   // its server did not answer earlier in the run
    Desconhecido, // a COMMIT lost its answer and the database could not be read again
    Ignorada,     // not started: the run stopped first
    SeriaAtualizada,
    Falharia,
};

// A turn's outcome: updated when it counted as such, whatever else it says.
ResultadoBase ResultadoDe(const TurnoBaseDados& turno);

// How many databases of a run came out each way, as the run counted them.
class ResumoExecucao {
public:
    void Contar(ResultadoBase resultado) { ++contagens_[Indice(resultado)]; }
    int Quantas(ResultadoBase resultado) const { return contagens_[Indice(resultado)]; }
    int Total() const;

private:
    static std::size_t Indice(ResultadoBase resultado) { return static_cast<std::size_t>(resultado); }
    std::array<int, static_cast<std::size_t>(ResultadoBase::Falharia) + 1> contagens_{};
};
