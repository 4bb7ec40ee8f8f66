#pragma once

#include "EstadoInstalacao.h"

#include <QList>
#include <QString>
#include <optional>

class Ligacao;

// What an update would meet in a database: the per-database update's checks
// and the installation's state, read in a read-only transaction of its own,
// so that nothing is written.
struct VerificacaoBaseDados {
    // A check's answer, or the error message that it raised (the update
    // would log it and count the database as failed).
    struct Resposta {
        bool sim = false;
        QString erro;
        bool Falhou() const { return !erro.isEmpty(); }
    };

    std::optional<QString> entidade; // read when the company-name query worked
    QString erroEntidade;
    Resposta estrutura;                        // V_IRS2 exists
    Resposta modulo;                           // "V" registered in NTQ$MODULE
    std::optional<EstadoInstalacao> instalacao; // once the structure is there
    QString erroInstalacao;
    // The attachments that would have to give the procedure up before the
    // update may redefine it; none: it can be redefined now.
    QList<LigacaoConcorrente> outrasLigacoes;
    QString erroLigacoes;

    // Whether the update would write the set, or complete it.
    bool Atualizaria() const;
};

// The connection must be open; its default transaction is not touched.
// `linhasScript` as the runner holds the script.
VerificacaoBaseDados VerificarBaseDados(Ligacao& ligacao, const QString& idTabela, const QStringList& linhasScript);
