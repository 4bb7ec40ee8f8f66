#include "db/AlcancarServidor.h"

#include "db/ChamadasCliente.h"
#include "db/ErroBD.h"
#include "db/ServidoresAlcancados.h"
#include "platform/SondaTcp.h"

#include <exception>

void ExigirServidorAlcancavel(const ServidorRemoto& servidor, int segundos, ServidoresAlcancados* alcancados)
{
    if (alcancados && alcancados->Contem(servidor))
        return;
    AlcanceTcp alcance = AlcanceTcp::Alcancado;
    std::exception_ptr falha;
    ChamarCliente([&] {
        try {
            alcance = SondarPortaTcp(servidor.maquina.toLocal8Bit().toStdString(),
                                     servidor.servico.toLocal8Bit().toStdString(), std::chrono::seconds(segundos));
        } catch (...) {
            falha = std::current_exception();
        }
    });
    if (falha)
        std::rethrow_exception(falha);
    if (alcance == AlcanceTcp::SemResposta)
        // The client's own words, SQLCODE and SQLSTATE for a server it
        // cannot reach.
        throw ErroBD({QStringLiteral("Unable to complete network request to host \"%1\".").arg(servidor.maquina),
                      QStringLiteral("Failed to establish a connection.")},
                     -902, QStringLiteral("08006"));
    if (alcancados)
        alcancados->Acrescentar(servidor);
}
