#pragma once

// The request to end the application. While it is pending every box closes
// at once without waiting for the operator, and the main window is not shown.
void PedirFim(int codigoSaida);
bool FimPedido();
int CodigoSaidaPedido();
void CancelarPedidoFim(); // for tests that run start-up more than once
