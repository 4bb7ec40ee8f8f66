#pragma once

#include <chrono>
#include <string>

// What a TCP connection to a server's port came to within a limit. The
// Firebird client's connect waits as long as the system does when nothing
// answers (2 min on Linux); this is how long the program lets it.
enum class AlcanceTcp {
    Alcancado,  // an address accepted the connection
    Falhou,     // the name did not resolve, or no address took the connection: the client says why at once
    SemResposta // the limit passed while resolving the name or connecting
};

// Resolves maquina and servico (a port number or a service name; "gds_db",
// when the system does not know it, is 3050, as for the Firebird client) in
// a thread of its own, then connects to the addresses in the resolver's
// order, one at a time as the client does, all within limite; the
// connection made is closed at once. A resolver that has not answered by
// then is left to end on its own.
AlcanceTcp SondarPortaTcp(const std::string& maquina, const std::string& servico, std::chrono::milliseconds limite);
