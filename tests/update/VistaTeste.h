#pragma once

#include "ExecucaoAtualizacao.h"
#include "RunLog.h"

#include <QString>
#include <QStringList>

// The window as the update run sees it.
struct VistaTeste : VistaAtualizacao {
    bool Todas() const override { return todas; }
    bool Sobrepor() const override { return sobrepor; }
    QString TextoBaseDados() const override { return texto; }
    qsizetype IndiceBaseDados() const override { return indice; }
    QStringList DescricoesBaseDados() const override { return caminhos; }
    QStringList ValoresBaseDados() const override { return caminhos; }
    QString TextoAnoIRS() const override { return QStringLiteral("2026011"); }
    void LimparLog() override
    {
        ++limpezas;
        LinhasLog->Limpar();
    }

    bool todas = false;
    bool sobrepor = false;
    QString texto;
    qsizetype indice = -1; // as when the text was set by code
    QStringList caminhos;
    int limpezas = 0;
};
