#include "db/ServicoFirebird.h"

#include "db/ClienteFirebird.h"
#include "db/EstadoCliente.h"
#include "platform/SinaisTermino.h"
#include "shell/Erro.h"

#include <limits>

namespace {

unsigned short Tamanho(const QByteArray& bytes)
{
    if (bytes.size() > std::numeric_limits<unsigned short>::max())
        throw Erro(QStringLiteral("O pedido ao gestor de serviços é demasiado longo."));
    return static_cast<unsigned short>(bytes.size());
}

} // namespace

ServicoFirebird::ServicoFirebird(ClienteFirebird& cliente, const QByteArray& servico, const QByteArray& bloco,
                                 const bool nomesUtf8)
    : cliente_(cliente), nomesUtf8_(nomesUtf8)
{
    EstadoCliente estado;
    cliente_.isc_service_attach(estado.vetor, Tamanho(servico), servico.constData(), &handle_, Tamanho(bloco),
                                bloco.constData());
    // As after an attachment: the client takes SIGINT and SIGTERM at its
    // first call.
    RetomarSinaisTermino();
    if (estado.Falhou()) {
        handle_ = 0;
        estado.Verificar(cliente_, nomesUtf8_);
    }
}

ServicoFirebird::~ServicoFirebird()
{
    // A service still running on the server ends when its reader goes.
    EstadoCliente estado;
    cliente_.isc_service_detach(estado.vetor, &handle_);
}

void ServicoFirebird::Iniciar(const QByteArray& bloco)
{
    EstadoCliente estado;
    cliente_.isc_service_start(estado.vetor, &handle_, nullptr, Tamanho(bloco), bloco.constData());
    estado.Verificar(cliente_, nomesUtf8_);
}

void ServicoFirebird::Consultar(const QByteArray& envio, const QByteArray& pedido, QByteArray& resposta)
{
    EstadoCliente estado;
    cliente_.isc_service_query(estado.vetor, &handle_, nullptr, Tamanho(envio), envio.constData(), Tamanho(pedido),
                               pedido.constData(), Tamanho(resposta), resposta.data());
    estado.Verificar(cliente_, nomesUtf8_);
}
