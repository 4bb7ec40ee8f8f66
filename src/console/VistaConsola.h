#pragma once

#include "ExecucaoAtualizacao.h"
#include "RelatorioConsola.h"

#include <QElapsedTimer>
#include <functional>

class LinhasConsola;

// The command line as the update run sees the window: the databases chosen,
// "Todas" and the overwrite as asked. Follows each database's turn into the
// record, shows the progress on standard error when asked, and looks for
// signals after each turn, before the run checks for a request to stop. A
// set found complete counts as done here, so the summary is the console's
// when there was one.
class VistaConsola : public VistaAtualizacao {
public:
    VistaConsola(QStringList caminhos, bool todas, bool sobrepor, QString idTabela, RegistoExecucao& registo,
                 LinhasConsola& linhas, bool progresso, std::function<void()> sondarSinais);

    bool Todas() const override { return todas_; }
    bool Sobrepor() const override { return sobrepor_; }
    QString TextoBaseDados() const override { return caminhos_.value(0); }
    // With --base the list holds that one database.
    qsizetype IndiceBaseDados() const override { return 0; }
    QStringList DescricoesBaseDados() const override { return caminhos_; }
    QStringList ValoresBaseDados() const override { return caminhos_; }
    QString TextoAnoIRS() const override { return idTabela_; }
    void LimparLog() override {}
    void InicioBaseDados(const QString& caminho) override;
    void FimBaseDados(const TurnoBaseDados& turno) override;
    void Resumir(int sucessos, int falhas) override;

    // Ends the record after an interruption: the broken-off turn failed, the
    // rest were skipped.
    void RegistarInterrupcao();

private:
    QStringList caminhos_;
    bool todas_;
    bool sobrepor_;
    QString idTabela_;
    RegistoExecucao& registo_;
    LinhasConsola& linhas_;
    bool progresso_;
    std::function<void()> sondarSinais_;
    QElapsedTimer relogio_;
    bool emTurno_ = false;
};
