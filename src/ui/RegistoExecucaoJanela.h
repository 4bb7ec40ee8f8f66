#pragma once

#include "update/ObservadorAtualizacao.h"
#include "update/PedidoAtualizacao.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

// What the window's last run observed, for its report's page: the same
// object the console's JSON report is (RelatorioConsola.h), in the fields
// the page reads. Fed on the window's thread by the run's observer calls,
// which come queued behind the run's lines, so each database's lines are
// those the pane showed between its start and its end.
class RegistoExecucaoJanela {
public:
    // The pane has just been cleared for the run.
    void Iniciar(const PedidoAtualizacao& pedido);
    void InicioBaseDados(qsizetype linhasAntes);
    void FimBaseDados(qsizetype linhasDepois);
    // The run has come back: its turns as the run reported them, the pane
    // as shown once the summary is written, and how many of those lines
    // were the run's own. Turns it never ended count as the console counts
    // them after an interruption: the one in progress failed, the rest
    // were not reached.
    void Terminar(const std::vector<TurnoBaseDados>& turnos, const QStringList& linhas, qsizetype linhasExecucao,
                  bool interrompida);

    // Nothing before a run has ended, nor while one runs.
    std::optional<QJsonObject> Relatorio() const { return relatorio_; }

private:
    struct Turno {
        qsizetype primeira = 0;
        std::optional<qsizetype> fim;
        QElapsedTimer relogio;
        qint64 duracaoMs = 0;
    };

    PedidoAtualizacao pedido_;
    QDateTime inicio_;
    QList<Turno> turnos_;
    std::optional<QJsonObject> relatorio_;
};
