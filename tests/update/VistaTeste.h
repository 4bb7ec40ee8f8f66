#pragma once

#include "update/ExecucaoAtualizacao.h"
#include "ui/PedidoAplicar.h"
#include "shell/RunLog.h"

#include <QString>
#include <QStringList>
#include <functional>

// The window's choice, and the window as the update run tells it.
struct VistaTeste : ObservadorAtualizacao {
    void EntreInstrucoes() override
    {
        if (entreInstrucoes)
            entreInstrucoes();
    }
    void Resumir(const DestinoLog& destino, const ResumoExecucao& resumo) override { EscreverResumo(destino, resumo); }

    // "Aplicar" as the window runs it: the request from the choice, the log
    // cleared, the run.
    void Aplicar(ComponentesAtualizacao& componentes)
    {
        EscolhaAplicar escolha;
        escolha.valores = caminhos;
        escolha.descricoes = caminhos;
        escolha.indice = indice;
        escolha.texto = texto;
        escolha.todas = todas;
        escolha.sobrepor = sobrepor;
        const auto pedido = PedidoDeAplicar(escolha, componentes.destino.caixas);
        if (!pedido)
            return;
        ++limpezas;
        componentes.destino.LinhasLog.Limpar();
        ExecutarAtualizacao(*pedido, *this, componentes);
    }

    bool todas = false;
    bool sobrepor = false;
    QString texto;
    qsizetype indice = -1; // as when the text was set by code
    QStringList caminhos;
    int limpezas = 0;
    std::function<void()> entreInstrucoes;
};
