#include "db/AnexoBaseDados.h"

#include "shell/Erro.h"

void AnexoBaseDados::ExigirAberta() const
{
    if (!Aberta())
        throw Erro(QStringLiteral("A ligação à base de dados não está aberta."));
}

ClienteFirebird& AnexoBaseDados::Cliente() const
{
    ExigirAberta();
    return *cliente_;
}
