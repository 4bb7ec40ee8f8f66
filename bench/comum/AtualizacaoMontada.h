#pragma once

#include "CaixasNoErro.h"
#include "db/Consulta.h"
#include "update/ExecucaoAtualizacao.h"
#include "shell/Interrupcao.h"
#include "db/Ligacao.h"
#include "shell/RunLog.h"

// The connection and query "Aplicar" runs an update with, as SYSDBA through
// the system's Firebird client, without a window: its lines to `linhas`, its
// boxes' errors and warnings to stderr (every warning answered OK). The
// caller sets the rest of the connection before running.
// The run followed as the window words its summary.
struct ObservadorMedido : ObservadorAtualizacao {
    void Resumir(const DestinoLog& destino, const ResumoExecucao& resumo) override { EscreverResumo(destino, resumo); }
};

struct AtualizacaoMontada {
    explicit AtualizacaoMontada(LinhasDeLog& linhas);
    AtualizacaoMontada(const AtualizacaoMontada&) = delete;
    AtualizacaoMontada& operator=(const AtualizacaoMontada&) = delete;

    Ligacao IBConn;
    Consulta qryGeral{IBConn, IBConn.TransacaoPadrao()};
    PedidoInterrupcao interrupcao;
    CaixasNoErro caixas;
    DestinoLog destino;
    ComponentesAtualizacao componentes{IBConn, qryGeral, QString(), interrupcao, destino};
};
