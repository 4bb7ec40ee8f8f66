#include "db/Ligacao.h"

#include "db/AlcancarServidor.h"
#include "db/BlocoParametros.h"
#include "db/ClienteFirebird.h"
#include "db/EstadoCliente.h"
#include "db/NomeFicheiroCliente.h"
#include "platform/SinaisTermino.h"
#include "shell/Segredo.h"
#include "db/ServidoresAlcancados.h"
#include "db/Transacao.h"
#include "shell/Interrupcao.h"
#include "shell/Windows1252.h"

#include <QScopeGuard>
#include <atomic>
#include <chrono>
#include <limits>

namespace {

std::atomic<int> abertas{0};

} // namespace

Ligacao::Ligacao() : transacao_(std::make_unique<Transacao>(*this)) {}

Ligacao::~Ligacao()
{
    try {
        Fechar();
    } catch (...) {
        // Nothing to tell anyone at this point.
    }
}

QString Ligacao::TextoBaseDados() const
{
    switch (parametros_.protocolo) {
    case Protocolo::cpTCP_IP:
        return parametros_.servidor + QLatin1Char(':') + path_;
    case Protocolo::cpNetBEUI:
        return QStringLiteral("\\\\") + parametros_.servidor + QLatin1Char('\\') + path_;
    case Protocolo::cpNovell:
        return parametros_.servidor + QLatin1Char('@') + path_;
    case Protocolo::cpLocal:
        break;
    }
    return path_;
}

bool Ligacao::NomeEmUtf8(const QString& baseDados, const bool clienteUtf8)
{
#ifdef _WIN32
    return clienteUtf8 && DeWindows1252(ParaWindows1252(baseDados)) != baseDados;
#else
    Q_UNUSED(baseDados);
    return clienteUtf8;
#endif
}

int Ligacao::Abertas()
{
    return abertas;
}

bool Ligacao::Viva()
{
    if (!Aberta())
        return false;
    const char pedido[] = {isc_info_ods_version, isc_info_end};
    char resposta[32];
    EstadoCliente estado;
    const EmChamada chamada(*this);
    cliente_->isc_database_info(estado.vetor, &handle_, sizeof pedido, pedido, sizeof resposta, resposta);
    return !estado.Falhou();
}

void Ligacao::Abrir()
{
    if (Aberta())
        return;
    versaoServidor_.reset();
    ClienteFirebird& cliente = CarregarClienteFirebird(parametros_.bibliotecaCliente);

    const QString texto = TextoBaseDados();
    nomeFicheiroUtf8_ = NomeEmUtf8(texto, cliente.nomesFicheiroUtf8);
    const QByteArray baseDados = BytesNomeFicheiro(texto, nomeFicheiroUtf8_);
    const bool remota = LigacaoRemota(parametros_, path_);
    semResposta_ = false;
    confirmacaoIncerta_ = false;
    limiteChamadas_ = remota ? parametros_.tempoLimiteSegundos : 0;
    QByteArray bloco = BlocoParametrosLigacao(parametros_, CharacterSet(), kDialecto, remota);
    // It holds the password: cleared once the client has it, whatever the
    // outcome.
    const auto apagarBloco = qScopeGuard([&bloco] { ApagarSegredo(bloco); });
    if (nomeFicheiroUtf8_)
        MarcarNomeFicheiroUtf8(bloco);
    if (baseDados.size() > std::numeric_limits<short>::max())
        throw Erro(QStringLiteral("O caminho da base de dados é demasiado longo."));

    if (parametros_.tempoLimiteSegundos > 0) {
        if (const std::optional<ServidorRemoto> servidor = ServidorRemotoDaLigacao(parametros_, path_)) {
            try {
                ExigirServidorAlcancavel(*servidor, parametros_.tempoLimiteSegundos, alcancados_);
            } catch (const ErroBD&) {
                semResposta_ = true;
                throw;
            }
        }
    }

    EstadoCliente estado;
    isc_db_handle handle = 0;
    {
        std::unique_lock primeira(cliente.serieAquecimento, std::defer_lock);
        if (!cliente.aquecido) {
            primeira.lock();
            // The first attachment, waited for, may have found this
            // server silent: that cost the run its one deadline.
            if (ServidorSemRespostaNaExecucao(path_))
                throw ServidorSemRespostaNestaExecucao();
        }
        // From the call itself: the wait for the process's first attachment
        // is another database's time.
        const auto inicio = std::chrono::steady_clock::now();
        {
            const EmChamada chamada(*this);
            cliente.isc_attach_database(estado.vetor, static_cast<short>(baseDados.size()), baseDados.constData(),
                                        &handle, static_cast<short>(bloco.size()), bloco.constData());
        }
        cliente.aquecido = true;
        // The client's own limit on reaching the server ran out: known to
        // the run before the next attachment is let in.
        if (estado.Falhou() && limiteChamadas_ > 0
            && std::chrono::steady_clock::now() - inicio >= std::chrono::seconds(limiteChamadas_)) {
            semResposta_ = true;
            MarcarServidorSemResposta();
        }
    }
    // The client took SIGINT and SIGTERM at its first call, to end every
    // attachment from a thread of its own while the program goes on.
    RetomarSinaisTermino();
    estado.Verificar(cliente, nomeFicheiroUtf8_);
    {
        const std::lock_guard trinco(mutexHandle_);
        cliente_ = &cliente;
        handle_ = handle;
    }
    cortada_ = false;
    ++abertas;
    ++geracao_;
}

void Ligacao::Fechar()
{
    if (!Aberta())
        return;
    // A connection the server has dropped can be neither rolled back nor
    // detached; its handles, kept, would fail every later open for ever.
    const auto esquecer = qScopeGuard([this] {
        transacao_->Esquecer();
        const std::lock_guard trinco(mutexHandle_);
        handle_ = 0;
        aFechar_ = false;
        --abertas;
    });
    transacao_->Reverter();
    // The detachment frees what the handle names in the client: a cancel
    // from another thread from now on would act on freed memory.
    isc_db_handle handle = 0;
    {
        const std::lock_guard trinco(mutexHandle_);
        aFechar_ = true;
        handle = handle_;
    }
    EstadoCliente estado;
    {
        const std::lock_guard serie(cliente_->serieFechos);
        const EmChamada chamada(*this);
        cliente_->isc_detach_database(estado.vetor, &handle);
    }
    estado.Verificar(*cliente_, nomeFicheiroUtf8_);
}

void Ligacao::CancelarOperacao()
{
    const std::lock_guard trinco(mutexHandle_);
    if (!Aberta() || aFechar_ || cliente_->fb_cancel_operation == nullptr)
        return;
    // Cancelling when nothing runs fails, and there is nothing to tell.
    EstadoCliente estado;
    cliente_->fb_cancel_operation(estado.vetor, &handle_, fb_cancel_raise);
}

void Ligacao::CortarLigacao()
{
    const std::lock_guard trinco(mutexHandle_);
    // A detachment by the engine in this process frees what a cut would
    // use. Through a server the cut closes this side's socket, the one way
    // to end a detachment the server no longer answers.
    if (!Aberta() || (aFechar_ && !Servidor(path_)) || cliente_->fb_cancel_operation == nullptr)
        return;
    EstadoCliente estado;
    cliente_->fb_cancel_operation(estado.vetor, &handle_, fb_cancel_abort);
    cortada_ = !estado.Falhou();
}

void Ligacao::ExpirarChamada()
{
    const std::lock_guard trinco(mutexHandle_);
    semResposta_ = true;
    if (avisoSemResposta_ != nullptr)
        avisoSemResposta_->Pedir();
    if (!Aberta() || aFechar_ || cliente_->fb_cancel_operation == nullptr)
        return;
    EstadoCliente estado;
    cliente_->fb_cancel_operation(estado.vetor, &handle_, fb_cancel_raise);
}

PedidoInterrupcao* Ligacao::DefinirAvisoSemResposta(PedidoInterrupcao* aviso)
{
    const std::lock_guard trinco(mutexHandle_);
    return std::exchange(avisoSemResposta_, aviso);
}

std::optional<ServidorRemoto> Ligacao::Servidor(const QString& path) const
{
    return ServidorRemotoDaLigacao(parametros_, path);
}

bool Ligacao::ServidorSemRespostaNaExecucao(const QString& path) const
{
    const std::optional<ServidorRemoto> servidor = Servidor(path);
    return servidor && alcancados_ != nullptr && alcancados_->SemResposta(*servidor);
}

void Ligacao::MarcarServidorSemResposta()
{
    if (const std::optional<ServidorRemoto> servidor = Servidor(path_); servidor && alcancados_ != nullptr)
        alcancados_->MarcarSemResposta(*servidor);
}
