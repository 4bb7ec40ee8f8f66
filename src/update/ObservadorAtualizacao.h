#pragma once

#include "update/AtualizarBaseDados.h"
#include "shell/RunLog.h"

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
};

// The run's closing box, by the window's two counts.
void EscreverResumo(const DestinoLog& destino, int sucessos, int falhas);

// What a front end follows of an update run, beside its lines and boxes
// (ComponentesAtualizacao::destino).
class ObservadorAtualizacao {
public:
    virtual ~ObservadorAtualizacao() = default;
    virtual void InicioBaseDados(const QString& /*caminho*/) {}
    // The company name of the database in progress, as soon as it is read.
    virtual void EntidadeLida(const QString& /*entidade*/) {}
    virtual void FimBaseDados(const TurnoBaseDados& /*turno*/) {}
    // After each statement of the database's scripts.
    virtual void EntreInstrucoes() {}
    // A front end that counts otherwise says so in its own summary.
    virtual void Resumir(const DestinoLog& destino, int sucessos, int falhas)
    {
        EscreverResumo(destino, sucessos, falhas);
    }
};
