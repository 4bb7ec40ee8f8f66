#pragma once

#include <QByteArray>
#include <ibase.h>

struct ClienteFirebird;

// One attachment to a server's service manager, detached with the object.
// Every failed call raises the client's ErroBD.
class ServicoFirebird {
public:
    // servico: "host/port:service_mgr", "service_mgr" for the engine in
    // this process, and so on, in the bytes the client takes; bloco: the
    // attachment's parameters (BlocoParametrosServico).
    ServicoFirebird(ClienteFirebird& cliente, const QByteArray& servico, const QByteArray& bloco, bool nomesUtf8);
    ~ServicoFirebird();
    ServicoFirebird(const ServicoFirebird&) = delete;
    ServicoFirebird& operator=(const ServicoFirebird&) = delete;

    void Iniciar(const QByteArray& bloco);
    // One query: the items sent (a time limit, for one) and asked for; the
    // answer fills resposta.
    void Consultar(const QByteArray& envio, const QByteArray& pedido, QByteArray& resposta);

private:
    ClienteFirebird& cliente_;
    isc_svc_handle handle_ = 0;
    bool nomesUtf8_;
};
