#pragma once

#include "update/EstadoInstalacao.h"
#include "update/LigacoesConcorrentes.h"

#include <QHash>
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
    // The database file, whatever its name (IdentidadeBaseDados.h): two
    // listed paths that name one file are one database. The path itself
    // when it can't be read.
    QString identidade;
    // The version its server (or the embedded engine) gave, read with the
    // identity; none when it gave none.
    std::optional<QString> versaoServidor;
    // The path under which the run updates this database earlier in the
    // list; empty when it does not.
    QString atualizadaAntesEm;

    // Whether the update would write the set, or complete it; overwriting,
    // also remove a set that is there and write it again.
    bool Atualizaria(bool sobrepor) const;
    // Whether overwriting would leave the set's brackets behind its
    // header's delete (no cascading key), as the update then refuses.
    bool SobreposicaoDeixariaEscaloes() const;
    // Whether the update, not overwriting, would find the set complete and
    // write nothing.
    bool JaInstalada() const;
    // As the run meets the database again, after its turn under `caminho`
    // installed the set.
    void DepoisDeAtualizadaEm(const QString& caminho);
};

// The connection must be open; its default transaction is not touched.
// `linhasScript` as the runner holds the script.
VerificacaoBaseDados VerificarBaseDados(Ligacao& ligacao, const QString& idTabela, const QStringList& linhasScript);

// The pre-flight of a list, turn by turn as the run goes: a database listed
// again is seen as the run will meet it there.
class VerificacaoLista {
public:
    // As the run goes with or without overwriting.
    explicit VerificacaoLista(bool sobrepor) : sobrepor_(sobrepor) {}

    // Adjusts `verificacao`, read for `caminho`, for what earlier turns do.
    void Prever(const QString& caminho, VerificacaoBaseDados& verificacao);

private:
    bool sobrepor_;
    QHash<QString, QString> atualizadas_; // identity -> path of the turn that installs the set
};
