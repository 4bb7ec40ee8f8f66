#pragma once

#include "update/ObservadorAtualizacao.h"
#include "update/PedidoAtualizacao.h"
#include "db/ServidoresAlcancados.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class Consulta;
class Ligacao;
class PedidoInterrupcao;
struct ScriptAtualizacao;

// One worker of a run: the connection and the query its turns use.
struct PostoAtualizacao {
    Ligacao& ligacao;
    Consulta& consulta;
};

// What a run is given by its front end besides the request.
struct MeiosMotor {
    QString emailSuporte;
    const PedidoInterrupcao& interrupcao;
    DestinoLog geral;  // the run's own lines and boxes: the summary, why it stopped
    DestinoLog blocos; // where each database's block is written, whole and in the list's order
    ObservadorAtualizacao& observador;
};

// The update run, for every front end: the databases of the request taken
// in the list's order by as many workers as it is given postos, each turn
// on its worker's connection. With one it is the one-at-a-time run on the
// calling thread; with more, the others run on threads of their own, and a
// turn whose file may be the one another name of the list is updating
// waits for that turn to end. On a request to stop no worker takes another
// database; each turn ends as it would alone, at its last COMMIT.
//
// Nothing here follows the calls: the front end's thread does, while
// Executar runs, through the postos' connections (EmTurno).
class MotorAtualizacao {
public:
    MotorAtualizacao(PedidoAtualizacao pedido, const std::vector<PostoAtualizacao>& postos, MeiosMotor meios);
    ~MotorAtualizacao();
    MotorAtualizacao(const MotorAtualizacao&) = delete;
    MotorAtualizacao& operator=(const MotorAtualizacao&) = delete;

    // Raises Interrupcao, its reason logged, when the run was asked to stop
    // before its end, and what loading the script raises; otherwise ends
    // with the observer's summary.
    void Executar();

    // Whether the worker of that posto is in a database's turn, from any thread.
    bool EmTurno(std::size_t posto) const;

    // The program ends around a call that does not return: what ended is
    // told, in order, and each turn still running as broken off; nothing
    // more reaches the observer after this. From any thread but a worker's.
    void Desistir();

private:
    enum class Estado { PorComecar, EmCurso, Terminado };
    enum class Identificacao { PorSaber, ALigar, Sabida };
    struct Turno;
    struct Trabalhador;

    void Trabalhar(Trabalhador& trabalhador, const ScriptAtualizacao& script);
    // The turn, to its end: Terminado, with how it ended.
    void Correr(Trabalhador& trabalhador, Turno& turno, const ScriptAtualizacao& script);
    // One file, one update at a time: a turn whose file may be one an
    // earlier turn of the list is updating waits for it to end, so that the
    // list's order decides, as one at a time.
    void Identificar(Turno& turno, std::optional<QString> identidade, bool semLigar);
    // Then the turn has begun; false when the run was asked to stop meanwhile.
    bool Aguardar(Turno& turno);
    // Under mutex_.
    bool OutroNomeEmCurso(const Turno& turno) const;
    // Under publicacao_: every block that can be written now.
    void Publicar();
    // Under publicacao_: its block, opened once.
    void Abrir(Turno& turno);
    void Fechar(Turno& turno);
    Turno& Em(qsizetype i) const { return *turnos_[static_cast<std::size_t>(i)]; }

    PedidoAtualizacao pedido_;
    MeiosMotor meios_;
    const bool identificar_; // several workers: two names may be one file
    // The order of the locks: publicacao_, then mutex_.
    std::mutex publicacao_;  // what reaches the observer and the blocks' output
    mutable std::mutex mutex_; // the turns' states
    std::condition_variable mudou_;
    std::vector<std::unique_ptr<Turno>> turnos_;
    std::vector<std::unique_ptr<Trabalhador>> trabalhadores_;
    qsizetype proxima_ = 0;    // under mutex_: the next database for a worker
    qsizetype publicadas_ = 0; // under publicacao_: the blocks closed so far
    bool desistido_ = false;   // under publicacao_
    ResumoExecucao resumo_;
    std::optional<QString> razaoInterrupcao_;
    std::optional<QString> primeiraIgnorada_; // the first turn stopped before it began
    // Each server's port probed once in the run, by whichever worker first.
    ServidoresAlcancados alcancados_;
};
