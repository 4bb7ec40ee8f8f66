#pragma once

#include "db/ParametrosLigacao.h"

#include <QByteArray>
#include <QStringList>

// The attachment's parameter block: user, password (its bytes as they
// are), role, the connection character set and the SQL dialect. Its one
// buffer holds the password: clear it with ApagarSegredo once used. An
// attachment through a server (`remota`) also gets the settings' time limit.
QByteArray BlocoParametrosLigacao(const ParametrosLigacao& parametros, const QString& characterSet, int dialecto,
                                  bool remota);

// What a transaction asks beyond trnIRS's own parameters.
struct OpcoesTransacao {
    // Tables reserved for protected write: another transaction asking the
    // same fails at once, a plain writer's write fails, readers still read.
    QStringList reservas;
    // 0: no wait on lock conflicts. Otherwise wait that long, which lets
    // another attachment give up a lock it holds but does not use (a
    // procedure it called once, for one).
    int esperaSegundos = 0;
    // Read-only: the server refuses every write, for a pre-flight that
    // must change nothing.
    bool soLeitura = false;
};

// trnIRS's parameter block: read-write, read committed with record
// versions, no wait; with the options' access, reservations and wait.
QByteArray BlocoParametrosTransacao(const OpcoesTransacao& opcoes = {});
