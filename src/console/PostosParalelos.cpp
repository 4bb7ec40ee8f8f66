/*
 * Gives each worker its own connection and deadlines, and follows their calls from the program's
 * thread. Until a stop is requested, a pass only checks call deadlines and signals; afterwards it
 * also cancels and times out the turns in progress.
 */
#include "console/PostosParalelos.h"

#include "shell/Interrupcao.h"
#include "update/ExecucaoAtualizacao.h"

PostosParalelos::Posto::Posto(const ParametrosLigacao& parametros,
                              const std::function<void(const QString&)>& desistir)
    : prazo(ligacao, [this, desistir] { desistir(TextoInterrupcaoSemResposta(ligacao.Path())); }),
      prazoChamada(ligacao, [this, desistir] { desistir(TextoDesistenciaSemResposta(ligacao)); })
{
    ligacao.Parametros() = parametros;
}

PostosParalelos::PostosParalelos(int quantos, const ParametrosLigacao& parametros,
                                 const std::function<void(const QString&)>& desistir)
{
    // Built in place in a list: a Posto cannot be copied, and its deadline callbacks hold its
    // address.
    for (int i = 0; i < quantos; ++i)
        postos_.emplace_back(parametros, desistir);
}

std::vector<PostoAtualizacao> PostosParalelos::Postos()
{
    std::vector<PostoAtualizacao> postos;
    for (Posto& posto : postos_)
        postos.push_back({posto.ligacao, posto.consulta});
    return postos;
}

void PostosParalelos::EmEspera(const MotorAtualizacao& motor, const PedidoInterrupcao& interrupcao,
                               const std::function<void()>& sondarSinais)
{
    for (Posto& posto : postos_)
        posto.prazoChamada.EmEspera();
    sondarSinais();
    if (!interrupcao.Pedida())
        return;
    std::size_t i = 0;
    for (Posto& posto : postos_) {
        const bool emTurno = motor.EmTurno(i++);
        // Only the first pass after the request asks and cancels; later passes just let the
        // deadlines run.
        if (!cancelados_) {
            posto.prazo.Pedir();
            if (emTurno)
                posto.ligacao.CancelarOperacao();
        }
        if (emTurno)
            posto.prazo.EmEspera();
    }
    cancelados_ = true;
}
