#pragma once

#include "update/ObservadorAtualizacao.h"
#include "console/RelatorioConsola.h"

#include <functional>

// The update run as the console follows it: each database's block into the
// record, the progress on standard error when asked, and a look for
// signals after each turn, before the run checks for a request to stop. A
// set found complete counts as done here, so the summary is the console's
// when there was one.
class ObservadorConsola : public ObservadorAtualizacao {
public:
    // `saida` shows the lines of the databases' blocks, which the record
    // keeps in each database's place.
    ObservadorConsola(QStringList caminhos, QString idTabela, RegistoExecucao& registo, LinhasDeLog& saida,
                      bool progresso, std::function<void()> sondarSinais);

    void InicioBaseDados(const QString& caminho) override;
    void FimBaseDados(const TurnoBaseDados& turno, qint64 duracaoMs) override;
    void TurnoInterrompido(const TurnoBaseDados& turno, qint64 duracaoMs) override;
    void BaseIgnorada(const QString& caminho) override;
    void TurnoIniciado(qsizetype indice, const QString& caminho) override;
    void TurnoTerminado(qsizetype indice, const TurnoBaseDados& turno, qint64 duracaoMs) override;
    void EntreInstrucoes() override { sondarSinais_(); }
    void Resumir(const DestinoLog& destino, const ResumoExecucao& resumo) override;

    // Ends the record after an interruption: the databases not reached
    // were skipped.
    void RegistarInterrupcao();

private:
    // The closing counts, before the databases that did not end complete.
    void ResumirContagens(const DestinoLog& destino, const ResumoExecucao& resumo);
    // The database's record, from how its turn ended.
    void Registar(const TurnoBaseDados& turno, qint64 duracaoMs);

    QStringList caminhos_;
    QString idTabela_;
    RegistoExecucao& registo_;
    LinhasDeLog& saida_;
    bool progresso_;
    std::function<void()> sondarSinais_;
};
