#pragma once

#include "db/ParametrosLigacao.h"

#include <QString>
#include <optional>

// The server that the Firebird client reaches over TCP/IP.
struct ServidorRemoto {
    QString maquina; // a name or an address, an IPv6 one without its brackets
    QString servico; // the port number or service name; the client's "gds_db" when none is named

    bool operator==(const ServidorRemoto&) const = default;
};

// Read as the client reads "servidor:caminho": the server's port is what
// follows a '/' in it. None when the client takes the whole as a local path
// (no server, no path, on Windows a drive letter) or as one of its URLs
// ("inet://…").
std::optional<ServidorRemoto> ServidorRemotoDe(const QString& servidor, const QString& caminho);

// The same for a connection string "servidor:caminho" as a whole: the server
// is everything before the first ':' (after the ']' of a bracketed IPv6
// address).
std::optional<ServidorRemoto> ServidorRemotoDe(const QString& baseDados);

// The server that an attachment with these settings to that path reaches:
// over TCP/IP the one of the settings; with the local protocol one that the
// path names itself ("host:path", which the client takes over TCP/IP too).
std::optional<ServidorRemoto> ServidorRemotoDaLigacao(const ParametrosLigacao& parametros, const QString& path);

// Whether the attachment goes through a server at all: any protocol but the
// local one, and the local one's remote forms ("host:path",
// "host/port:path").
bool LigacaoRemota(const ParametrosLigacao& parametros, const QString& path);

// The server as a line names it: "host", or "host/port" for another port.
QString NomeServidor(const ServidorRemoto& servidor);
