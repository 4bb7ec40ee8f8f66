#pragma once

#include "update/VerificacaoBaseDados.h"

#include <QString>
#include <QStringList>
#include <optional>

class Ligacao;
class PedidoInterrupcao;

// What the pre-flight read of one database, or why it could read nothing.
struct VerificacaoTurno {
    QString caminho;
    std::optional<VerificacaoBaseDados> verificacao; // none: not attached or not read
    QString erroLigacao;
    qint64 duracaoMs = 0;
    std::optional<qint64> bytes; // its size on the server, when asked and told
    QString servidor;            // as the connection names it; empty: a local database
};

// What the pre-flight tells its front end as it goes, database by database.
// Each call comes from the pre-flight's thread; none while a database's
// calls are under way, so a front end may hold its output between them.
class ObservadorVerificacao {
public:
    virtual ~ObservadorVerificacao() = default;

    // Before each database: where the front end looks for a request to stop.
    virtual void EntreBases() = 0;
    // Stopped before the database at `indice`, which was not started.
    virtual void InterrompidaAntes(qsizetype indice) = 0;
    virtual void InicioBaseDados(qsizetype indice, const QString& caminho) = 0;
    virtual void BaseVerificada(qsizetype indice, const VerificacaoTurno& turno) = 0;
    // Stopped while the database at `indice` was read: its answer is none.
    virtual void InterrompidaEm(qsizetype indice) = 0;
    // Its turn ended with no request to stop.
    virtual void FimBaseDados(qsizetype indice, const VerificacaoTurno& turno) = 0;
};

// The pre-flight of `caminhos`, read-only through `ligacao`, each database
// as the run would meet it after the earlier ones; with `lerTamanho`, each
// one's size too, for its backup. False when it stopped.
bool ExecutarVerificacao(const QStringList& caminhos, bool sobrepor, const QString& idTabela,
                         const QStringList& linhasScript, Ligacao& ligacao, const PedidoInterrupcao& interrupcao,
                         ObservadorVerificacao& observador, bool lerTamanho = false);
