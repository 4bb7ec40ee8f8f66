#pragma once

#include "db/ParametrosLigacao.h"

#include <QString>

// Where the service manager of a connection's database is, and the
// database's path as that server names it.
struct EnderecoServico {
    QString servico;   // "host/port:service_mgr", "service_mgr" (the engine in this process), ...
    QString baseDados; // the path on the server

    bool operator==(const EnderecoServico&) const = default;
};

// The same server the connection reaches with these settings: over TCP/IP
// the settings' server; with the local protocol a path "host:path" names
// one, and a plain path is the local engine's.
EnderecoServico EnderecoServicoDe(const ParametrosLigacao& parametros, const QString& path);
