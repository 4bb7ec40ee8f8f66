#pragma once

#include "AtualizarBaseDados.h"

#include <QString>
#include <optional>

// How one database's turn of the run ended.
struct TurnoBaseDados {
    QString caminho;
    std::optional<QString> entidade; // when the company name was read
    bool atualizada = false;         // counted as a success and not as a failure
    std::optional<ResultadoAtualizacao> resultado; // when the per-database update returned
};

// The run's closing box, by the window's two counts.
void EscreverResumo(int sucessos, int falhas);

// What a front end follows of an update run; the lines and boxes go to the
// run log (RunLog.h).
class ObservadorAtualizacao {
public:
    virtual ~ObservadorAtualizacao() = default;
    virtual void InicioBaseDados(const QString& /*caminho*/) {}
    virtual void FimBaseDados(const TurnoBaseDados& /*turno*/) {}
    // After each statement of the database's scripts.
    virtual void EntreInstrucoes() {}
    // A front end that counts otherwise says so in its own summary.
    virtual void Resumir(int sucessos, int falhas) { EscreverResumo(sucessos, falhas); }
};
