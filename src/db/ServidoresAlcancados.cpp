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
