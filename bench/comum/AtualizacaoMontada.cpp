#include "AtualizacaoMontada.h"

#include "Payload.h"
#include "Triagem.h"

AtualizacaoMontada::AtualizacaoMontada()
{
    IBConn.Parametros().utilizador = QStringLiteral("SYSDBA");
    scptV_IRS2_DO_SEL.SQL() = TextoProcedimentoV_IRS2_DO_SEL().split(QStringLiteral("\r\n"));
    LigarGanchos(scptIRS, scptV_IRS2_DO_SEL);
}
