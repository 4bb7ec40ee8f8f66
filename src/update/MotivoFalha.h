#pragma once

#include <QString>
#include <exception>
#include <optional>

struct TurnoBaseDados;

// Why a database's turn ended other than complete, decided where the turn
// knows it. Worded only where a report or a summary is written.
enum class MotivoFalha {
    Ligacao,             // the database could not be opened
    Estrutura,           // V_IRS2 is not there
    Reservada,           // another attachment holds the tables
    Modulo,              // the salary module is not registered
    EscaloesOrfaos,      // brackets of the set without their header
    Diferente,           // the set is there and differs: left alone
    CopiaFalhou,         // the asked backup could not be taken
    ProcedimentoEmUso,   // another attachment holds V_IRS2_DO_SEL
    Script,              // a statement of the script failed and was rolled back
    Erro,                // any other failed call, read or write
    ServidorSemResposta, // its server let the deadline run out during the turn
    NaoTentada,          // its server did not answer earlier in the run
    Desconhecido,        // a COMMIT lost its answer and the database could not be read again
    Interrompida,        // the program was asked to end during the turn
    NaoIniciada,         // the run stopped before its turn
};

// The failure of a turn, with the client's own codes when a call of the
// client library is what failed.
struct FalhaTurno {
    MotivoFalha motivo = MotivoFalha::Erro;
    QString sqlstate;             // empty: none
    std::optional<qint64> codigo; // the primary error code
};

// The failure, with the codes of erro when it is the client's.
FalhaTurno FalhaDe(MotivoFalha motivo, const std::exception& erro);

// Why the turn did not end complete: none when it was updated or found
// complete, and a failed call when nothing more is known.
std::optional<FalhaTurno> FalhaDoTurno(const TurnoBaseDados& turno);
