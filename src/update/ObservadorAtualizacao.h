#pragma once

#include "update/AtualizarBaseDados.h"
#include "update/MotivoFalha.h"
#include "update/ResultadoBase.h"
#include "shell/RunLog.h"

#include <QDateTime>
#include <QString>
#include <optional>

// How one database's turn of the run ended.
struct TurnoBaseDados {
    QString caminho;
    std::optional<QString> entidade; // when the company name was read
    bool atualizada = false;         // counted as a success and not as a failure
    std::optional<ResultadoAtualizacao> resultado; // when the per-database update returned
    bool naoTentada = false;                       // its server did not answer earlier in the run
    // A COMMIT lost its answer and the database could not be read again:
    // whether it was updated is unknown.
    bool desconhecido = false;
    // Why it did not end complete; none when it was updated or found complete.
    std::optional<FalhaTurno> falha;
    QString servidor; // as the connection names it; empty: a local database
    std::optional<QString> versaoServidor; // as its server (or the embedded engine) gave it, once read
    // When the turn started and ended, in UTC; invalid when it never ran.
    QDateTime inicio;
    QDateTime fim;
};

// The run's closing box as the window words it: only the databases
// updated are successes, every other one a failure.
void EscreverResumo(const DestinoLog& destino, const ResumoExecucao& resumo);

// What a front end follows of an update run, beside its lines and boxes
// (ComponentesAtualizacao::destino).
class ObservadorAtualizacao {
public:
    virtual ~ObservadorAtualizacao() = default;
    virtual void InicioBaseDados(const QString& /*caminho*/) {}
    // The company name of the database in progress, as soon as it is read.
    virtual void EntidadeLida(const QString& /*entidade*/) {}
    // With how long the turn took, on whichever thread it ran.
    virtual void FimBaseDados(const TurnoBaseDados& /*turno*/, qint64 /*duracaoMs*/) {}
    // After each statement of the database's scripts.
    virtual void EntreInstrucoes() {}
    // The run's counts by outcome, once every turn has ended: each front
    // end words its own summary.
    virtual void Resumir(const DestinoLog& destino, const ResumoExecucao& resumo) = 0;
};
