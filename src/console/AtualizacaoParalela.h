#pragma once

#include "console/BlocoConsola.h"
#include "db/ParametrosLigacao.h"
#include "update/PedidoAtualizacao.h"
#include "db/ServidoresAlcancados.h"
#include "update/ResultadoBase.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class LinhasDeLog;
class ObservadorConsola;
class PedidoInterrupcao;
struct TurnoBaseDados;

// The update run of the console over several databases at once: each worker
// thread takes the next database of the list on a connection of its own and
// runs the same turn as the one-at-a-time run, into a block of its own. The
// calling thread writes each database's block whole, in the list's order,
// to the console's lines and boxes and into the record (the observer), and
// the progress lines as turns start and end. On a request to stop, no worker
// starts another database and the calls in progress are cancelled; each
// turn ends as the one-at-a-time run's does, at its last COMMIT.
class AtualizacaoParalela {
public:
    struct Meios {
        ParametrosLigacao parametros; // each worker's connection's
        QString emailSuporte;
        const PedidoInterrupcao& interrupcao;
        LinhasDeLog& linhas;
        Caixas& caixas;
        ObservadorConsola& observador;
        bool progresso;                     // the turns' lines on standard error
        std::function<void()> sondarSinais; // from the calling thread, every few milliseconds
        // The server of a broken-off turn has not answered nor noticed the
        // cut: ends the program with this reason (must not return).
        std::function<void(const QString& mensagem)> desistir;
    };

    AtualizacaoParalela(PedidoAtualizacao pedido, int trabalhadores, Meios meios);
    ~AtualizacaoParalela();
    AtualizacaoParalela(const AtualizacaoParalela&) = delete;
    AtualizacaoParalela& operator=(const AtualizacaoParalela&) = delete;

    // Raises Interrupcao, its reason logged, when the run was asked to stop
    // before its end; the record then has every database, those not
    // started as skipped. Otherwise ends with the summary.
    void Executar();

private:
    enum class Estado { PorComecar, EmCurso, Terminado };
    enum class Identificacao { PorSaber, ALigar, Sabida };
    struct Turno;
    struct Trabalhador;

    void Trabalhar(Trabalhador& trabalhador);
    // One file, one update at a time: a turn whose file may be one an
    // earlier turn of the list is updating waits for it to end, so that the
    // list's order decides, as one at a time.
    void Identificar(Turno& turno, std::optional<QString> identidade, bool semLigar);
    // False when the run was asked to stop meanwhile.
    bool Aguardar(const Turno& turno);
    // Under the lock.
    bool OutroNomeEmCurso(const Turno& turno) const;
    void Acompanhar(std::unique_lock<std::mutex>& trinco);
    // Under the lock: the turn's start and end lines not shown yet.
    void MostrarProgresso(qsizetype i);
    void EmEspera();
    void Publicar(Turno& turno);
    // The worker's call did not return: ends the program with that reason.
    [[noreturn]] void Desistir(const QString& mensagem);

    PedidoAtualizacao pedido_;
    Meios meios_;
    std::mutex mutex_;
    std::condition_variable mudou_;
    std::vector<std::unique_ptr<Turno>> turnos_;
    // The list's entry at `i`, counted as the list counts.
    Turno& Em(qsizetype i) const { return *turnos_[static_cast<std::size_t>(i)]; }
    qsizetype proxima_ = 0;    // the next database for a worker
    qsizetype publicadas_ = 0; // the blocks written so far
    int ativos_ = 0;           // workers not yet done
    bool cancelados_ = false;
    ResumoExecucao resumo_;
    std::optional<QString> razaoInterrupcao_;
    std::optional<QString> primeiraIgnorada_; // the first turn stopped before it began
    // Each server's port probed once in the run, by whichever worker first.
    ServidoresAlcancados alcancados_;
    std::list<Trabalhador> trabalhadores_;
};
