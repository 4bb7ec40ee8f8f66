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

// The service manager's attachment block: user, password, role and, for a
// remote server, the connection's time limit; with utf8, the mark that the
// file names of the service's requests are in UTF-8. It holds the password
// as the attachment's block does.
QByteArray BlocoParametrosServico(const ParametrosLigacao& parametros, bool utf8);
// The start of a backup of the database at that path on the server (its
// bytes as the client takes file names), streamed to the client.
QByteArray BlocoInicioCopia(const QByteArray& baseDados);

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
