#pragma once

#include "db/ServidorRemoto.h"

class ServidoresAlcancados;

// Before the client attaches to a server over TCP/IP: connects to its port,
// at most segundos for resolving and connecting, and closes at once. A
// server that gives no answer in time (SYNs dropped by a firewall, a host
// that is down) raises the ErroBD the client gives for an unreachable
// server; the client's own connect would wait for the system's limit. A
// refusal or an unknown name is left to the client, which tells it at once.
// Waits on the calling thread, as the attachment does. A server in
// alcancados is not probed again; one reached is added to it.
void ExigirServidorAlcancavel(const ServidorRemoto& servidor, int segundos, ServidoresAlcancados* alcancados = nullptr);
