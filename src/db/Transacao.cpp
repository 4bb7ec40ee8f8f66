#include "db/Transacao.h"

#include "db/AnexoBaseDados.h"
#include "db/BlocoParametros.h"
#include "db/ClienteFirebird.h"
#include "db/EstadoCliente.h"
#include "shell/Windows1252.h"

namespace {

// The client's transaction existence block, one per database.
struct BlocoExistencia {
    isc_db_handle* baseDados;
    int comprimento;
    const char* parametros;
};

} // namespace

Transacao::Transacao(AnexoBaseDados& anexo, OpcoesTransacao opcoes) : anexo_(anexo), opcoes_(std::move(opcoes)) {}

Transacao::~Transacao()
{
    try {
        Reverter();
    } catch (...) {
        // Nothing to tell anyone at this point.
    }
}

bool Transacao::Ativa() const
{
    return handle_ != 0;
}

bool Transacao::IniciadaExplicitamente() const
{
    return explicita_;
}

bool Transacao::TemTrabalhoPorConfirmar() const
{
    return trabalhoPorConfirmar_;
}

void Transacao::MarcarTrabalhoPorConfirmar()
{
    if (Ativa())
        trabalhoPorConfirmar_ = true;
}

void Transacao::Iniciar()
{
    if (explicita_)
        throw Erro(QStringLiteral("A transação já foi iniciada."));
    IniciarSeInativa();
    explicita_ = true;
}

void Transacao::IniciarSeInativa()
{
    if (Ativa())
        return;
    ClienteFirebird& cliente = anexo_.Cliente();
    const QByteArray parametros = BlocoParametrosTransacao(opcoes_);
    BlocoExistencia bloco{anexo_.Handle(), static_cast<int>(parametros.size()), parametros.constData()};
    EstadoCliente estado;
    {
        const AnexoBaseDados::EmChamada chamada(anexo_, Folga());
        cliente.isc_start_multiple(estado.vetor, &handle_, 1, &bloco);
    }
    estado.Verificar(cliente, anexo_.NomeFicheiroUtf8());
}

void Transacao::Confirmar()
{
    if (!Ativa())
        return;
    ClienteFirebird& cliente = anexo_.Cliente();
    EstadoCliente estado;
    {
        const AnexoBaseDados::EmChamada chamada(anexo_, Folga());
        cliente.isc_commit_transaction(estado.vetor, &handle_);
    }
    MarcarSeIncerta(estado);
    estado.Verificar(cliente, anexo_.NomeFicheiroUtf8());
    Esquecer();
}

void Transacao::ConfirmarRetendo()
{
    if (!Ativa())
        return;
    ClienteFirebird& cliente = anexo_.Cliente();
    EstadoCliente estado;
    {
        const AnexoBaseDados::EmChamada chamada(anexo_, Folga());
        cliente.isc_commit_retaining(estado.vetor, &handle_);
    }
    MarcarSeIncerta(estado);
    estado.Verificar(cliente, anexo_.NomeFicheiroUtf8());
    trabalhoPorConfirmar_ = false;
}

void Transacao::Reverter()
{
    if (!Ativa()) {
        Esquecer();
        return;
    }
    ClienteFirebird& cliente = anexo_.Cliente();
    EstadoCliente estado;
    {
        const AnexoBaseDados::EmChamada chamada(anexo_);
        cliente.isc_rollback_transaction(estado.vetor, &handle_);
    }
    estado.Verificar(cliente, anexo_.NomeFicheiroUtf8());
    Esquecer();
}

void Transacao::ExecutarImediato(const QString& sql)
{
    IniciarSeInativa();
    ClienteFirebird& cliente = anexo_.Cliente();
    const QByteArray texto = ParaWindows1252(sql);
    EstadoCliente estado;
    {
        const AnexoBaseDados::EmChamada chamada(anexo_, Folga());
        cliente.isc_dsql_execute_immediate(estado.vetor, anexo_.Handle(), &handle_, 0, texto.constData(),
                                           AnexoBaseDados::kDialecto, nullptr);
    }
    // A COMMIT statement that got no reply leaves the outcome unknown too.
    if (!Ativa())
        MarcarSeIncerta(estado);
    // A COMMIT or ROLLBACK statement ends the transaction; the client
    // then clears the handle, and what was started is no more.
    if (!Ativa())
        Esquecer();
    estado.Verificar(cliente, anexo_.NomeFicheiroUtf8());
}

std::chrono::seconds Transacao::Folga() const
{
    return std::chrono::seconds(opcoes_.esperaSegundos);
}

void Transacao::MarcarSeIncerta(const EstadoCliente& estado)
{
    // Lost while the server had the COMMIT: it may have committed or not.
    if (estado.LigacaoPerdida() || (estado.Falhou() && anexo_.SemResposta()))
        anexo_.MarcarConfirmacaoIncerta();
}

void Transacao::Esquecer()
{
    handle_ = 0;
    explicita_ = false;
    trabalhoPorConfirmar_ = false;
}
