#pragma once

#include "update/AtualizarBaseDados.h"
#include "update/MotivoFalha.h"
#include "update/ResultadoBase.h"
#include "shell/RunLog.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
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
    bool ignorada = false; // not started: the run stopped first
    QStringList linhas;    // its block's lines, as written, once the block has closed
};

// The run's closing box as the window words it: only the databases
// updated are successes, every other one a failure.
void EscreverResumo(const DestinoLog& destino, const ResumoExecucao& resumo);

// What a front end follows of an update run, beside its lines and boxes.
// The run calls one at a time, from whichever of its workers is at that
// point. A database's block opens, fills and closes in the list's order
// (InicioBaseDados to FimBaseDados), however many turns run at once; its
// turn starts and ends when it does (TurnoIniciado, TurnoTerminado), which
// with several workers is out of that order.
class ObservadorAtualizacao {
public:
    virtual ~ObservadorAtualizacao() = default;
    virtual void InicioBaseDados(const QString& /*caminho*/) {}
    // The company name of the database whose block is open, as soon as it is read.
    virtual void EntidadeLida(const QString& /*entidade*/) {}
    // A turn that ended on its own, with how long it took: counted.
    virtual void FimBaseDados(const TurnoBaseDados& /*turno*/, qint64 /*duracaoMs*/) {}
    // A turn broken off by the request to stop: its block closes, and it is
    // not counted.
    virtual void TurnoInterrompido(const TurnoBaseDados& /*turno*/, qint64 /*duracaoMs*/) {}
    // A database the run stopped before, in its place in the list, when a
    // later one had started: no block.
    virtual void BaseIgnorada(const QString& /*caminho*/) {}
    // `indice` counts in the list, from 0.
    virtual void TurnoIniciado(qsizetype /*indice*/, const QString& /*caminho*/) {}
    virtual void TurnoTerminado(qsizetype /*indice*/, const TurnoBaseDados& /*turno*/, qint64 /*duracaoMs*/) {}
    // After each statement of the database's scripts, from its worker, at
    // any time.
    virtual void EntreInstrucoes() {}
    // The run's counts by outcome, once every turn has ended: each front
    // end words its own summary.
    virtual void Resumir(const DestinoLog& destino, const ResumoExecucao& resumo) = 0;
};
