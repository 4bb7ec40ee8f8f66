#pragma once

#include "db/Consulta.h"
#include "db/Ligacao.h"
#include "db/ParametrosLigacao.h"
#include "db/PrazoChamada.h"
#include "db/PrazoFim.h"
#include "update/MotorAtualizacao.h"

#include <functional>
#include <list>
#include <vector>

// The connections of a console run over several databases at once, one per
// worker, and how the program's thread follows their calls.
class PostosParalelos {
public:
    // `desistir` ends the program with that reason, when a worker's call
    // does not return (it must not return).
    PostosParalelos(int quantos, const ParametrosLigacao& parametros,
                    const std::function<void(const QString& mensagem)>& desistir);

    std::vector<PostoAtualizacao> Postos();

    // From the program's thread, every few milliseconds while `motor` runs
    // on these postos: each call's deadline, the signals; on a request to
    // stop, the calls in progress cancelled at once, and those that still
    // wait cut, then given up.
    void EmEspera(const MotorAtualizacao& motor, const PedidoInterrupcao& interrupcao,
                  const std::function<void()>& sondarSinais);

private:
    struct Posto {
        Posto(const ParametrosLigacao& parametros, const std::function<void(const QString&)>& desistir);
        Posto(const Posto&) = delete;
        Posto& operator=(const Posto&) = delete;

        Ligacao ligacao;
        Consulta consulta{ligacao, ligacao.TransacaoPadrao()};
        PrazoFim prazo;
        PrazoChamada prazoChamada;
    };

    std::list<Posto> postos_;
    bool cancelados_ = false;
};
