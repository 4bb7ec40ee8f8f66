#include "db/ServidoresAlcancados.h"

bool ServidoresAlcancados::Contem(const ServidorRemoto& servidor) const
{
    const std::lock_guard<std::mutex> trinco(mutex_);
    return servidores_.contains(servidor);
}

void ServidoresAlcancados::Acrescentar(const ServidorRemoto& servidor)
{
    const std::lock_guard<std::mutex> trinco(mutex_);
    if (!servidores_.contains(servidor))
        servidores_ << servidor;
}

bool ServidoresAlcancados::SemResposta(const ServidorRemoto& servidor) const
{
    const std::lock_guard<std::mutex> trinco(mutex_);
    return semResposta_.contains(servidor);
}

void ServidoresAlcancados::MarcarSemResposta(const ServidorRemoto& servidor)
{
    const std::lock_guard<std::mutex> trinco(mutex_);
    if (!semResposta_.contains(servidor))
        semResposta_ << servidor;
}
