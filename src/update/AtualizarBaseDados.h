#pragma once

#include "db/CopiaSeguranca.h"
#include "update/EstadoInstalacao.h"
#include "update/LeituraInicial.h"
#include "update/MotivoFalha.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class Consulta;
class Ligacao;
struct DestinoLog;
class PedidoInterrupcao;

// How one database's update ended, and what its checks found of the set.
struct ResultadoAtualizacao {
    enum class Desfecho {
        Atualizada,  // the script ran to its end and the final commit succeeded
        JaInstalada, // the set was found complete, no overwrite asked, and nothing written
        Falhou,
    };
    Desfecho desfecho = Desfecho::Falhou;
    // Once the checks reached the set: what the database held of it before
    // anything was written.
    std::optional<EstadoInstalacao> estadoInicial;
    // The backup taken before the first write, when one was asked.
    std::optional<CopiaGuardada> copia;
    // Why the asked backup could not be taken: nothing was written.
    std::optional<QString> falhaCopia;
    // Why it failed, when it returned failed.
    std::optional<FalhaTurno> falha;

    bool Atualizada() const { return desfecho == Desfecho::Atualizada; }
};

// The withholding-tables script as the update runs it.
struct ScriptAtualizacao {
    explicit ScriptAtualizacao(QStringList linhasDoScript) : linhas(std::move(linhasDoScript)) {}

    QStringList linhas;
    // After each statement, the procedure's redefinition included.
    std::function<void()> entreInstrucoes;
    // Off: every statement in a call of its own.
    bool emBlocos = true;
    // The run's request to stop, checked after each statement.
    const PedidoInterrupcao* paragem = nullptr;
    // A backup of the database into this folder before anything is written
    // to it; empty: none.
    QString pastaCopia;
};

// Writes the set into the database the connection is open to, when it may.
// Every outcome is in the run log at destino; "already installed" is a
// failure there, as the window counts it. The company name is read first,
// and handed to aoLerEntidade; when it can't be read, its error is raised.
ResultadoAtualizacao AtualizarBaseDados(const DestinoLog& destino, Ligacao& ligacao, Consulta& qryGeral,
                                        const ScriptAtualizacao& script, bool sobrepor, const QString& idTabela,
                                        const QString& emailSuporte, const AoLerEntidade& aoLerEntidade = {});
