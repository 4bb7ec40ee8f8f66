#include "AtualizacaoMontada.h"

#include "CaixasNoErro.h"
#include "db/NomeCliente.h"

AtualizacaoMontada::AtualizacaoMontada(LinhasDeLog& linhas) : destino{linhas, CaixasDefinidas()}
{
    IBConn.Parametros().utilizador = QStringLiteral("SYSDBA");
    IBConn.Parametros().bibliotecaCliente = NomeClienteFirebird();
}

void PrepararSemJanela(LinhasDeLog& linhas)
{
    static CaixasNoErro caixas;
    LinhasLog = &linhas;
    DefinirCaixas(&caixas);
}
