#include "AtualizacaoMontada.h"

#include "db/NomeCliente.h"

AtualizacaoMontada::AtualizacaoMontada(LinhasDeLog& linhas) : destino{linhas, caixas}
{
    IBConn.Parametros().utilizador = QStringLiteral("SYSDBA");
    IBConn.Parametros().bibliotecaCliente = NomeClienteFirebird();
}
