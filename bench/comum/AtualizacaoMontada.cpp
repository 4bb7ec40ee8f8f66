#include "AtualizacaoMontada.h"

#include "CaixasNoErro.h"
#include "NomeCliente.h"

AtualizacaoMontada::AtualizacaoMontada()
{
    IBConn.Parametros().utilizador = QStringLiteral("SYSDBA");
}

void PrepararSemJanela(LinhasDeLog& linhas)
{
    static CaixasNoErro caixas;
    LinhasLog = &linhas;
    DefinirCaixas(&caixas);
    DefinirNomeBibliotecaCliente(NomeClienteFirebird());
}
