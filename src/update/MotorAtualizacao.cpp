#include "update/MotorAtualizacao.h"

#include "db/IdentidadeBaseDados.h"
#include "db/Ligacao.h"
#include "platform/FioDuradouro.h"
#include "shell/Erro.h"
#include "shell/Interrupcao.h"
#include "update/DestinoTurno.h"
#include "update/ExecucaoAtualizacao.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <chrono>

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

// Each worker's connection probes each server's port once in the run, with
// the others.
class AlcanceDaExecucao {
public:
    AlcanceDaExecucao(Ligacao& ligacao, ServidoresAlcancados& alcancados)
        : ligacao_(ligacao), anterior_(ligacao.DefinirAlcancados(&alcancados))
    {
    }
    ~AlcanceDaExecucao() { ligacao_.DefinirAlcancados(anterior_); }
    AlcanceDaExecucao(const AlcanceDaExecucao&) = delete;
    AlcanceDaExecucao& operator=(const AlcanceDaExecucao&) = delete;

private:
    Ligacao& ligacao_;
    ServidoresAlcancados* anterior_;
};
} // namespace

struct MotorAtualizacao::Turno {
    Turno(QString caminhoBase, std::mutex& publicacao, const DestinoLog& blocos)
        : caminho(std::move(caminhoBase)), destino(publicacao, blocos)
    {
    }

    QString caminho;
    DestinoTurno destino;
    // Under mutex_; what the worker leaves in the fields below is read by
    // others only once it is Terminado.
    Estado estado = Estado::PorComecar;
    bool comecou = false; // past any wait for another name of its file
    QElapsedTimer relogio;
    // Which file the path names, once its worker knows; nothing when it
    // can't be told.
    Identificacao identificacao = Identificacao::PorSaber;
    std::optional<QString> identidade;
    bool semLigar = false; // the identity is the file system's (IdentidadeSemLigar)

    std::optional<TurnoBaseDados> resultado; // when it ended without a request to stop
    std::optional<QString> interrupcao;      // the reason it was broken off, in its block
    bool ignorada = false;                   // stopped while another name of its file ran: untouched
    qint64 duracaoMs = 0;

    // How it ended.
    TurnoBaseDados Desfecho() const
    {
        TurnoBaseDados turno = resultado.value_or(TurnoFalhado(caminho));
        if (interrupcao)
            turno.falha = FalhaTurno{MotivoFalha::Interrompida, {}, {}};
        if (ignorada) {
            turno.ignorada = true;
            turno.falha = FalhaTurno{MotivoFalha::NaoIniciada, {}, {}};
        }
        return turno;
    }
};

struct MotorAtualizacao::Trabalhador {
    explicit Trabalhador(const PostoAtualizacao& postoDado) : posto(postoDado) {}

    PostoAtualizacao posto;
    Turno* emCurso = nullptr; // under mutex_
    std::optional<FioDuradouro> fio;
};

MotorAtualizacao::MotorAtualizacao(PedidoAtualizacao pedido, const std::vector<PostoAtualizacao>& postos,
                                   MeiosMotor meios)
    : pedido_(std::move(pedido)), meios_(std::move(meios)), identificar_(postos.size() > 1)
{
    for (const QString& caminho : pedido_.bases)
        turnos_.push_back(std::make_unique<Turno>(caminho, publicacao_, meios_.blocos));
    for (const PostoAtualizacao& posto : postos)
        trabalhadores_.push_back(std::make_unique<Trabalhador>(posto));
}

// Where Turno and Trabalhador are complete.
MotorAtualizacao::~MotorAtualizacao() = default;

void MotorAtualizacao::Executar()
{
    ScriptAtualizacao script(LinhasDoScriptSQL());
    script.entreInstrucoes = [this] { meios_.observador.EntreInstrucoes(); };
    script.paragem = &meios_.interrupcao;
    std::vector<std::unique_ptr<AlcanceDaExecucao>> alcance;
    for (const auto& t : trabalhadores_)
        alcance.push_back(std::make_unique<AlcanceDaExecucao>(t->posto.ligacao, alcancados_));

    {
        // Before the connections' probes are handed back, also when this
        // thread's turns end by what an observer raised.
        const auto juntar = qScopeGuard([this] {
            for (const auto& t : trabalhadores_)
                if (t->fio)
                    t->fio->Juntar();
        });
        const auto quantos = std::min<std::size_t>(trabalhadores_.size(), turnos_.size());
        for (std::size_t i = 1; i < quantos; ++i)
            trabalhadores_[i]->fio.emplace([this, &t = *trabalhadores_[i], &script] { Trabalhar(t, script); });
        if (quantos > 0)
            Trabalhar(*trabalhadores_[0], script);
    }

    const std::lock_guard trinco(publicacao_);
    Publicar();
    const auto porComecar = publicadas_ < static_cast<qsizetype>(turnos_.size());
    if (!razaoInterrupcao_ && (porComecar || primeiraIgnorada_)) {
        razaoInterrupcao_ =
            TextoInterrupcaoAntesDe(primeiraIgnorada_.value_or(porComecar ? Em(publicadas_).caminho : QString()));
        EscreverLog(meios_.geral, *razaoInterrupcao_, tmLog);
    }
    if (razaoInterrupcao_)
        throw Interrupcao(*razaoInterrupcao_);
    meios_.observador.Resumir(meios_.geral, resumo_);
}

bool MotorAtualizacao::EmTurno(std::size_t posto) const
{
    const std::lock_guard trinco(mutex_);
    return trabalhadores_[posto]->emCurso != nullptr;
}

void MotorAtualizacao::Trabalhar(Trabalhador& trabalhador, const ScriptAtualizacao& script)
{
    for (;;) {
        Turno* turno = nullptr;
        qsizetype indice = 0;
        {
            const std::lock_guard trinco(mutex_);
            if (proxima_ == static_cast<qsizetype>(turnos_.size()) || meios_.interrupcao.Pedida())
                return;
            indice = proxima_++;
            turno = &Em(indice);
            turno->estado = Estado::EmCurso;
            turno->comecou = !identificar_;
            turno->relogio.start();
            trabalhador.emCurso = turno;
            mudou_.notify_all();
        }
        {
            const std::lock_guard trinco(publicacao_);
            Publicar();
            if (!desistido_)
                meios_.observador.TurnoIniciado(indice, turno->caminho);
        }
        Correr(trabalhador, *turno, script);
        const std::lock_guard trinco(publicacao_);
        Publicar();
        if (!desistido_)
            meios_.observador.TurnoTerminado(indice, turno->Desfecho(), turno->duracaoMs);
    }
}

void MotorAtualizacao::Correr(Trabalhador& trabalhador, Turno& turno, const ScriptAtualizacao& script)
{
    Ligacao& ligacao = trabalhador.posto.ligacao;
    // From the file system when it can tell, before attaching: the embedded
    // engine and a server refuse to open one file at once. Else from the
    // server, once attached.
    const std::optional<QString> local =
        identificar_ ? IdentidadeSemLigar(ligacao.Parametros(), turno.caminho) : std::nullopt;
    std::function<void(Ligacao&)> aoLigar;
    if (identificar_ && local) {
        Identificar(turno, local, true);
    } else if (identificar_) {
        {
            const std::lock_guard trinco(mutex_);
            turno.identificacao = Identificacao::ALigar;
        }
        aoLigar = [this, &turno](Ligacao& ligada) {
            std::optional<QString> identidade;
            try {
                identidade = IdentidadeBaseDados(ligada);
            } catch (const std::exception&) {
                // Not told: the turn goes on as it would alone.
            }
            Identificar(turno, std::move(identidade), false);
            if (!Aguardar(turno))
                throw PorComecar{};
        };
    }
    const auto entidadeLida = [this, &turno](const QString& entidade) {
        const std::lock_guard trinco(publicacao_);
        if (!desistido_ && turno.destino.Aberto())
            meios_.observador.EntidadeLida(entidade);
    };
    const DestinoLog destino{turno.destino, turno.destino};
    ComponentesAtualizacao componentes{ligacao, trabalhador.posto.consulta, meios_.emailSuporte, meios_.interrupcao,
                                       destino};
    std::optional<TurnoBaseDados> resultado;
    std::optional<QString> interrupcao;
    bool ignorada = false;
    try {
        if (local && !Aguardar(turno))
            throw PorComecar{};
        resultado = AtualizarTurno(turno.caminho, pedido_, script, componentes, aoLigar, entidadeLida);
    } catch (const PorComecar&) {
        ignorada = true;
    } catch (const Interrupcao& pedida) {
        interrupcao = pedida.mensagem();
    } catch (const std::exception& erro) {
        // Not the database's own failure, but one all the same: its turn
        // says so and the others go on.
        EscreverLog(destino, MensagemDe(erro), tmLog);
        resultado = TurnoFalhado(turno.caminho);
    }
    const std::lock_guard trinco(mutex_);
    turno.duracaoMs = turno.relogio.elapsed();
    turno.resultado = std::move(resultado);
    turno.interrupcao = std::move(interrupcao);
    turno.ignorada = ignorada;
    turno.estado = Estado::Terminado;
    trabalhador.emCurso = nullptr;
    mudou_.notify_all();
}

void MotorAtualizacao::Identificar(Turno& turno, std::optional<QString> identidade, const bool semLigar)
{
    const std::lock_guard trinco(mutex_);
    turno.identidade = std::move(identidade);
    turno.semLigar = semLigar;
    turno.identificacao = Identificacao::Sabida;
    mudou_.notify_all();
}

bool MotorAtualizacao::Aguardar(Turno& turno)
{
    {
        std::unique_lock trinco(mutex_);
        while (OutroNomeEmCurso(turno) && !meios_.interrupcao.Pedida())
            mudou_.wait_for(trinco, kIntervalo);
        // The other name's turn may have ended for the same request.
        if (meios_.interrupcao.Pedida())
            return false;
        turno.comecou = true;
    }
    const std::lock_guard trinco(publicacao_);
    Publicar();
    return true;
}

bool MotorAtualizacao::OutroNomeEmCurso(const Turno& turno) const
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

void MotorAtualizacao::Publicar()
{
    while (!desistido_ && publicadas_ < static_cast<qsizetype>(turnos_.size())) {
        Turno& turno = Em(publicadas_);
        bool terminado = false;
        bool comecou = false;
        {
            const std::lock_guard trinco(mutex_);
            terminado = turno.estado == Estado::Terminado;
            comecou = turno.comecou;
        }
        if (!terminado) {
            if (comecou)
                Abrir(turno);
            return;
        }
        Fechar(turno);
        ++publicadas_;
    }
}

void MotorAtualizacao::Abrir(Turno& turno)
{
    if (turno.destino.Aberto())
        return;
    meios_.observador.InicioBaseDados(turno.caminho);
    turno.destino.Abrir();
}

void MotorAtualizacao::Fechar(Turno& turno)
{
    if (turno.ignorada) {
        meios_.observador.BaseIgnorada(turno.caminho);
        if (!primeiraIgnorada_)
            primeiraIgnorada_ = turno.caminho;
        return;
    }
    Abrir(turno);
    TurnoBaseDados desfecho = turno.Desfecho();
    desfecho.linhas = turno.destino.TirarLinhas();
    if (turno.interrupcao) {
        meios_.observador.TurnoInterrompido(desfecho, turno.duracaoMs);
        razaoInterrupcao_ = turno.interrupcao;
        return;
    }
    meios_.observador.FimBaseDados(desfecho, turno.duracaoMs);
    resumo_.Contar(ResultadoDe(desfecho));
}

void MotorAtualizacao::Desistir()
{
    const std::lock_guard trinco(publicacao_);
    Publicar();
    // What was still running failed with the program.
    for (; !desistido_ && publicadas_ < static_cast<qsizetype>(turnos_.size()); ++publicadas_) {
        Turno& turno = Em(publicadas_);
        qint64 duracaoMs = 0;
        Estado estado = Estado::PorComecar;
        {
            const std::lock_guard estados(mutex_);
            estado = turno.estado;
            duracaoMs = turno.relogio.elapsed();
        }
        if (estado == Estado::PorComecar)
            break;
        if (estado == Estado::Terminado) {
            Fechar(turno);
            continue;
        }
        Abrir(turno);
        TurnoBaseDados interrompido = TurnoFalhado(turno.caminho);
        interrompido.falha = FalhaTurno{MotivoFalha::Interrompida, {}, {}};
        interrompido.linhas = turno.destino.TirarLinhas();
        meios_.observador.TurnoInterrompido(interrompido, duracaoMs);
    }
    desistido_ = true;
}
