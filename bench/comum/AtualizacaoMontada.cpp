#include "AtualizacaoMontada.h"

#include "CaixasNoErro.h"
#include "NomeCliente.h"
#include "Payload.h"
#include "Triagem.h"

AtualizacaoMontada::AtualizacaoMontada()
{
    IBConn.Parametros().utilizador = QStringLiteral("SYSDBA");
    scptV_IRS2_DO_SEL.SQL() = TextoProcedimentoV_IRS2_DO_SEL().split(QStringLiteral("\r\n"));
    LigarGanchos(scptIRS, scptV_IRS2_DO_SEL);
}

void PrepararSemJanela(LinhasDeLog& linhas)
{
    static CaixasNoErro caixas;
    LinhasLog = &linhas;
    DefinirCaixas(&caixas);
    DefinirNomeBibliotecaCliente(NomeClienteFirebird());
}
