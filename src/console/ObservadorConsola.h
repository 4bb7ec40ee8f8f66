#pragma once

#include "update/ObservadorAtualizacao.h"
#include "console/RelatorioConsola.h"

#include <QElapsedTimer>
#include <functional>

class LinhasConsola;

// The update run as the console follows it: each database's turn into the
// record, shows the progress on standard error when asked, and looks for
// signals after each turn, before the run checks for a request to stop. A
// set found complete counts as done here, so the summary is the console's
// when there was one.
class ObservadorConsola : public ObservadorAtualizacao {
public:
    ObservadorConsola(QStringList caminhos, QString idTabela, RegistoExecucao& registo, LinhasConsola& linhas,
                      bool progresso, std::function<void()> sondarSinais);

    void InicioBaseDados(const QString& caminho) override;
    void FimBaseDados(const TurnoBaseDados& turno, qint64 duracaoMs) override;
    void EntreInstrucoes() override { sondarSinais_(); }
    void Resumir(const DestinoLog& destino, const ResumoExecucao& resumo) override;

    // A database not started, in its place in the list, when a later one
    // was: "ignorada", with no line.
    void IgnorarBaseDados(const QString& caminho);
    // Ends the record after an interruption: the broken-off turn failed, the
    // rest were skipped.
    void RegistarInterrupcao();

private:
    // The closing counts, before the databases that did not end complete.
    void ResumirContagens(const DestinoLog& destino, const ResumoExecucao& resumo);

    QStringList caminhos_;
    QString idTabela_;
    RegistoExecucao& registo_;
    LinhasConsola& linhas_;
    bool progresso_;
    std::function<void()> sondarSinais_;
    QElapsedTimer relogio_; // the turn in progress, for one broken off
    bool emTurno_ = false;
};
