#pragma once

#include <QString>
#include <optional>

// The server that the Firebird client reaches over TCP/IP for a connection
// string "servidor:caminho".
struct ServidorRemoto {
    QString maquina; // a name or an address, an IPv6 one without its brackets
    QString servico; // the port number or service name; the client's "gds_db" when none is named

    bool operator==(const ServidorRemoto&) const = default;
};

// Read as the client reads it: the server is everything before the first
// ':' (after the ']' of a bracketed IPv6 address), its port what follows a
// '/' in it. None when the client takes the string as a local path (no
// server before the ':', nothing after it, on Windows a drive letter) or as
// one of its URLs ("inet://…").
std::optional<ServidorRemoto> ServidorRemotoDe(const QString& baseDados);
