#include "db/AlcancarServidor.h"

#include "db/ErroBD.h"
#include "db/ServidoresAlcancados.h"
#include "platform/SondaTcp.h"

#include <ibase.h>

#include <chrono>

void ExigirServidorAlcancavel(const ServidorRemoto& servidor, int segundos, ServidoresAlcancados* alcancados)
{
    if (alcancados && alcancados->Contem(servidor))
        return;
    const AlcanceTcp alcance =
        SondarPortaTcp(servidor.maquina.toLocal8Bit().toStdString(), servidor.servico.toLocal8Bit().toStdString(),
                       std::chrono::seconds(segundos));
    if (alcance == AlcanceTcp::SemResposta)
        // The client's own words, SQLCODE, SQLSTATE and code for a server
        // it cannot reach.
        throw ErroBD({QStringLiteral("Unable to complete network request to host \"%1\".").arg(servidor.maquina),
                      QStringLiteral("Failed to establish a connection.")},
                     -902, QStringLiteral("08006"), {isc_network_error});
    if (alcancados)
        alcancados->Acrescentar(servidor);
}
