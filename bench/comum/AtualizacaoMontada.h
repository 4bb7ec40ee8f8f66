#pragma once

#include "db/Consulta.h"
#include "update/ExecucaoAtualizacao.h"
#include "shell/Interrupcao.h"
#include "db/Ligacao.h"
#include "shell/RunLog.h"

// A benchmark without a window: the log lines go to `linhas`, the boxes'
// errors and warnings to stderr (every warning answered OK).
void PrepararSemJanela(LinhasDeLog& linhas);

// The connection and query "Aplicar" runs an update with, as SYSDBA through
// the system's Firebird client, its lines to `linhas` and its boxes to those
// PrepararSemJanela installed; the caller sets the rest of the connection
// before running.
struct AtualizacaoMontada {
    explicit AtualizacaoMontada(LinhasDeLog& linhas);
    AtualizacaoMontada(const AtualizacaoMontada&) = delete;
    AtualizacaoMontada& operator=(const AtualizacaoMontada&) = delete;

    Ligacao IBConn;
    Consulta qryGeral{IBConn, IBConn.TransacaoPadrao()};
    PedidoInterrupcao interrupcao;
    DestinoLog destino;
    ComponentesAtualizacao componentes{IBConn, qryGeral, QString(), interrupcao, destino};
};
