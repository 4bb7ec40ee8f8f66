#include "shell/PedidoFim.h"

namespace {
bool pedido = false;
int codigo = 0;
}

void PedirFim(int codigoSaida)
{
    pedido = true;
    codigo = codigoSaida;
}

bool FimPedido()
{
    return pedido;
}

int CodigoSaidaPedido()
{
    return codigo;
}

void CancelarPedidoFim()
{
    pedido = false;
    codigo = 0;
}
