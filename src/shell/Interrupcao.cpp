#include "Interrupcao.h"

#include <atomic>

namespace {
std::atomic<bool> pedida{false};
}

void PedirInterrupcao()
{
    pedida = true;
}

bool InterrupcaoPedida()
{
    return pedida;
}

void CancelarInterrupcao()
{
    pedida = false;
}
