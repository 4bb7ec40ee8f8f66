#include "db/TerminarProcesso.h"

#include "db/Ligacao.h"

#include <cstdio>
#include <cstdlib>

void TerminarProcesso(int estado)
{
    if (Ligacao::Abertas() > 0)
        std::exit(estado);
    std::fflush(nullptr);
    std::_Exit(estado);
}
