#include "console/AtualizacaoParalela.h"

#include "db/Consulta.h"
#include "db/IdentidadeBaseDados.h"
#include "shell/Erro.h"
#include "update/ExecucaoAtualizacao.h"
#include "shell/Interrupcao.h"
#include "db/Ligacao.h"
#include "console/ObservadorConsola.h"
#include "db/PrazoChamada.h"
#include "db/PrazoFim.h"
#include "console/ProgressoConsola.h"
#include "console/SaidaConsola.h"
#include "platform/FioDuradouro.h"
#include "shell/TextoVisivel.h"

#include <QElapsedTimer>
#include <chrono>
#include <optional>

namespace {
constexpr std::chrono::milliseconds kIntervalo{50};

// A turn stopped before it began, while it waited for another name of its
// file.
struct PorComecar {};

// A turn that ended without an outcome of its own.
TurnoBaseDados TurnoFalhado(const QString& caminho)
{
    TurnoBaseDados turno;
    turno.caminho = caminho;
    return turno;
}

// A turn the end of the program broke off.
TurnoBaseDados TurnoInterrompido(const QString& caminho)
{
    TurnoBaseDados turno = TurnoFalhado(caminho);
    turno.falha = FalhaTurno{MotivoFalha::Interrompida, {}, {}};
    return turno;
}
} // namespace

struct AtualizacaoParalela::Turno {
    explicit Turno(QString caminhoBase) : caminho(std::move(caminhoBase)) {}

    QString caminho;
    BlocoConsola bloco; // the worker's alone until Terminado
    Estado estado = Estado::PorComecar;
    std::optional<TurnoBaseDados> resultado; // when it ended without a request to stop
    std::optional<QString> interrupcao;      // the reason it was broken off, in its block
    QElapsedTimer relogio;
    qint64 duracaoMs = 0;
    bool inicioMostrado = false;
    bool fimMostrado = false;
    // Which file the path names, once its worker knows; nothing when it
    // can't be told.
    Identificacao identificacao = Identificacao::PorSaber;
    std::optional<QString> identidade;
    bool semLigar = false; // the identity is the file system's (IdentidadeSemLigar)
    bool ignorada = false; // stopped while another name of its file ran: untouched
};

struct AtualizacaoParalela::Trabalhador {
    Trabalhador(const AtualizacaoParalela& execucao, ServidoresAlcancados* alcancados, std::function<void()> desistir,
                std::function<void()> desistirSemResposta)
        : script(LinhasDoScriptSQL()),
          prazo(ligacao, std::move(desistir)),
          prazoChamada(ligacao, std::move(desistirSemResposta))
    {
        ligacao.Parametros() = execucao.meios_.parametros;
        ligacao.DefinirAlcancados(alcancados);
        script.paragem = &execucao.meios_.interrupcao;
    }

    Ligacao ligacao;
    Consulta consulta{ligacao, ligacao.TransacaoPadrao()};
    ScriptAtualizacao script;
    PrazoFim prazo; // from the calling thread only
    PrazoChamada prazoChamada; // from the calling thread only
    Turno* emCurso = nullptr;
    std::optional<FioDuradouro> fio;
};

AtualizacaoParalela::AtualizacaoParalela(PedidoAtualizacao pedido, int trabalhadores, Meios meios)
    : pedido_(std::move(pedido)), meios_(std::move(meios))
{
    for (const QString& caminho : pedido_.bases)
        turnos_.push_back(std::make_unique<Turno>(caminho));
    const auto quantos = std::min<qsizetype>(trabalhadores, pedido_.bases.size());
    for (qsizetype i = 0; i < quantos; ++i)
        trabalhadores_.emplace_back(
            *this, &alcancados_,
            [this, i] {
                const Trabalhador& t = *std::next(trabalhadores_.begin(), i);
                Desistir(TextoInterrupcaoSemResposta(t.ligacao.Path()));
            },
            [this, i] {
                const Trabalhador& t = *std::next(trabalhadores_.begin(), i);
                Desistir(TextoDesistenciaSemResposta(t.ligacao));
            });
}

AtualizacaoParalela::~AtualizacaoParalela()
{
    for (Trabalhador& t : trabalhadores_)
        t.fio.reset();
}

void AtualizacaoParalela::Executar()
{
    {
        const std::lock_guard trinco(mutex_);
        ativos_ = static_cast<int>(trabalhadores_.size());
    }
    for (Trabalhador& t : trabalhadores_)
        t.fio.emplace([this, &t] { Trabalhar(t); });
    std::unique_lock trinco(mutex_);
    Acompanhar(trinco);
    trinco.unlock();
    for (Trabalhador& t : trabalhadores_)
        t.fio->Juntar();

    const DestinoLog destino{meios_.linhas, meios_.caixas};
    const auto porComecar = publicadas_ < static_cast<qsizetype>(turnos_.size());
    if (!razaoInterrupcao_ && (porComecar || primeiraIgnorada_)) {
        razaoInterrupcao_ =
            TextoInterrupcaoAntesDe(primeiraIgnorada_.value_or(porComecar ? Em(publicadas_).caminho : QString()));
        EscreverLog(destino, *razaoInterrupcao_, tmLog);
    }
    if (razaoInterrupcao_) {
        meios_.observador.RegistarInterrupcao();
        throw Interrupcao(*razaoInterrupcao_);
    }
    meios_.observador.Resumir(destino, resumo_);
}

void AtualizacaoParalela::Trabalhar(Trabalhador& trabalhador)
{
    for (;;) {
        Turno* turno = nullptr;
        {
            const std::lock_guard trinco(mutex_);
            if (proxima_ == static_cast<qsizetype>(turnos_.size()) || meios_.interrupcao.Pedida()) {
                --ativos_;
                mudou_.notify_all();
                return;
            }
            turno = &Em(proxima_++);
            turno->estado = Estado::EmCurso;
            turno->relogio.start();
            trabalhador.emCurso = turno;
            mudou_.notify_all();
        }
        // From the file system when it can tell, before attaching: the
        // embedded engine and a server refuse to open one file at once.
        // Else from the server, once attached.
        const std::optional<QString> local = IdentidadeSemLigar(meios_.parametros, turno->caminho);
        const DestinoLog destino{turno->bloco, turno->bloco};
        ComponentesAtualizacao componentes{trabalhador.ligacao, trabalhador.consulta, meios_.emailSuporte,
                                           meios_.interrupcao, destino};
        if (local) {
            Identificar(*turno, local, true);
        } else {
            {
                const std::lock_guard trinco(mutex_);
                turno->identificacao = Identificacao::ALigar;
            }
            componentes.aoLigar = [this, turno](Ligacao& ligacao) {
                std::optional<QString> identidade;
                try {
                    identidade = IdentidadeBaseDados(ligacao);
                } catch (const std::exception&) {
                    // Not told: the turn goes on as it would alone.
                }
                Identificar(*turno, std::move(identidade), false);
                if (!Aguardar(*turno))
                    throw PorComecar{};
            };
        }
        std::optional<TurnoBaseDados> resultado;
        std::optional<QString> interrupcao;
        bool ignorada = false;
        try {
            if (local && !Aguardar(*turno))
                throw PorComecar{};
            resultado = AtualizarTurno(turno->caminho, pedido_, trabalhador.script, componentes);
        } catch (const PorComecar&) {
            ignorada = true;
        } catch (const Interrupcao& pedida) {
            interrupcao = pedida.mensagem();
        } catch (const std::exception& erro) {
            // Not the database's own failure, but one all the same: its turn
            // says so and the others go on.
            EscreverLog(destino, MensagemDe(erro), tmLog);
            resultado = TurnoFalhado(turno->caminho);
        }
        const std::lock_guard trinco(mutex_);
        turno->duracaoMs = turno->relogio.elapsed();
        turno->resultado = std::move(resultado);
        turno->interrupcao = std::move(interrupcao);
        turno->ignorada = ignorada;
        turno->estado = Estado::Terminado;
        trabalhador.emCurso = nullptr;
        mudou_.notify_all();
    }
}

void AtualizacaoParalela::Identificar(Turno& turno, std::optional<QString> identidade, const bool semLigar)
{
    const std::lock_guard trinco(mutex_);
    turno.identidade = std::move(identidade);
    turno.semLigar = semLigar;
    turno.identificacao = Identificacao::Sabida;
    mudou_.notify_all();
}

bool AtualizacaoParalela::Aguardar(const Turno& turno)
{
    std::unique_lock trinco(mutex_);
    while (OutroNomeEmCurso(turno) && !meios_.interrupcao.Pedida())
        mudou_.wait_for(trinco, kIntervalo);
    // The other name's turn may have ended for the same request.
    return !meios_.interrupcao.Pedida();
}

bool AtualizacaoParalela::OutroNomeEmCurso(const Turno& turno) const
{
    if (!turno.identidade)
        return false;
    for (const auto& antes : turnos_) {
        if (antes.get() == &turno)
            return false;
        if (antes->estado == Estado::Terminado)
            continue;
        switch (antes->identificacao) {
        case Identificacao::PorSaber:
            return true;
        case Identificacao::ALigar:
            // Its identity, the server's, can't be one of the file system's.
            if (!turno.semLigar)
                return true;
            break;
        case Identificacao::Sabida:
            if (antes->identidade == turno.identidade)
                return true;
            break;
        }
    }
    return false;
}

void AtualizacaoParalela::Acompanhar(std::unique_lock<std::mutex>& trinco)
{
    const auto total = static_cast<qsizetype>(turnos_.size());
    for (;;) {
        for (qsizetype i = publicadas_; i < proxima_; ++i)
            MostrarProgresso(i);
        while (publicadas_ < total && Em(publicadas_).estado == Estado::Terminado) {
            // It may have ended while the block before it was written.
            MostrarProgresso(publicadas_);
            Turno& t = Em(publicadas_++);
            trinco.unlock();
            Publicar(t);
            trinco.lock();
        }
        if (publicadas_ == total || ativos_ == 0)
            return;
        mudou_.wait_for(trinco, kIntervalo);
        trinco.unlock();
        EmEspera();
        trinco.lock();
    }
}

void AtualizacaoParalela::MostrarProgresso(qsizetype i)
{
    if (!meios_.progresso)
        return;
    Turno& t = Em(i);
    const auto total = static_cast<qsizetype>(turnos_.size());
    if (t.estado != Estado::PorComecar && !std::exchange(t.inicioMostrado, true))
        EscreverErro(LinhaInicioTurno(i + 1, total, t.caminho));
    if (t.estado == Estado::Terminado && !std::exchange(t.fimMostrado, true)) {
        const TurnoBaseDados turno = t.resultado.value_or(TurnoFalhado(t.caminho));
        EscreverErro(LinhaFimTurno(i + 1, total, t.caminho, t.ignorada ? ResultadoBase::Ignorada : ResultadoDe(turno),
                                   t.duracaoMs, t.ignorada ? std::nullopt : turno.falha));
    }
}

void AtualizacaoParalela::EmEspera()
{
    for (Trabalhador& t : trabalhadores_)
        t.prazoChamada.EmEspera();
    meios_.sondarSinais();
    if (!meios_.interrupcao.Pedida())
        return;
    std::vector<PrazoFim*> aEsperar;
    {
        const std::lock_guard trinco(mutex_);
        for (Trabalhador& t : trabalhadores_) {
            if (!cancelados_) {
                t.prazo.Pedir();
                if (t.emCurso != nullptr)
                    t.ligacao.CancelarOperacao();
            }
            if (t.emCurso != nullptr)
                aEsperar.push_back(&t.prazo);
        }
        cancelados_ = true;
    }
    for (PrazoFim* prazo : aEsperar)
        prazo->EmEspera();
}

void AtualizacaoParalela::Publicar(Turno& turno)
{
    if (turno.ignorada) {
        meios_.observador.IgnorarBaseDados(turno.caminho);
        if (!primeiraIgnorada_)
            primeiraIgnorada_ = turno.caminho;
        return;
    }
    meios_.observador.InicioBaseDados(turno.caminho);
    turno.bloco.Escrever(meios_.linhas, meios_.caixas);
    const TurnoBaseDados resultado =
        turno.resultado.value_or(turno.interrupcao ? TurnoInterrompido(turno.caminho) : TurnoFalhado(turno.caminho));
    meios_.observador.FimBaseDados(resultado, turno.duracaoMs);
    if (turno.interrupcao) {
        razaoInterrupcao_ = turno.interrupcao;
        return;
    }
    resumo_.Contar(ResultadoDe(resultado));
}

void AtualizacaoParalela::Desistir(const QString& mensagem)
{
    const std::lock_guard trinco(mutex_);
    // What ended is told; what was still running failed with the program.
    for (; publicadas_ < proxima_; ++publicadas_) {
        Turno& t = Em(publicadas_);
        if (t.estado == Estado::Terminado) {
            Publicar(t);
            continue;
        }
        meios_.observador.InicioBaseDados(t.caminho);
        meios_.observador.FimBaseDados(TurnoInterrompido(t.caminho), t.relogio.elapsed());
    }
    meios_.desistir(mensagem);
    std::abort();
}
