#pragma once

#include "Consulta.h"
#include "ExecucaoAtualizacao.h"
#include "Ligacao.h"
#include "ScriptSQL.h"

// The connection, query and scripts "Aplicar" runs an update with, hooked
// together as the window does, as SYSDBA; the caller sets the rest of the
// connection before running.
struct AtualizacaoMontada {
    AtualizacaoMontada();
    AtualizacaoMontada(const AtualizacaoMontada&) = delete;
    AtualizacaoMontada& operator=(const AtualizacaoMontada&) = delete;

    Ligacao IBConn;
    Consulta qryGeral{IBConn, IBConn.TransacaoPadrao()};
    ScriptSQL scptIRS{IBConn.TransacaoPadrao()};
    ScriptSQL scptV_IRS2_DO_SEL{IBConn.TransacaoPadrao()};
    ComponentesAtualizacao componentes{IBConn, qryGeral, scptIRS, QString()};
};
