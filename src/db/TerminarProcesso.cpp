#include "db/TerminarProcesso.h"

#include "db/Ligacao.h"
#include "platform/SaidaImediata.h"

#include <cstdlib>

void TerminarProcesso(int estado)
{
    if (Ligacao::Abertas() > 0)
        std::exit(estado);
    SairImediatamente(estado);
}
