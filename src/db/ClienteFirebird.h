#pragma once

#include "platform/BibliotecaDinamica.h"

#include <QString>
#include <ibase.h>
#include <atomic>
#include <mutex>

// The entry points of the loaded client library that this layer calls.
struct ClienteFirebird {
    BibliotecaDinamica biblioteca;

    decltype(&::isc_attach_database) isc_attach_database = nullptr;
    decltype(&::isc_detach_database) isc_detach_database = nullptr;
    decltype(&::isc_database_info) isc_database_info = nullptr;
    decltype(&::isc_start_multiple) isc_start_multiple = nullptr;
    decltype(&::isc_commit_transaction) isc_commit_transaction = nullptr;
    decltype(&::isc_commit_retaining) isc_commit_retaining = nullptr;
    decltype(&::isc_rollback_transaction) isc_rollback_transaction = nullptr;
    decltype(&::isc_dsql_execute_immediate) isc_dsql_execute_immediate = nullptr;
    decltype(&::isc_dsql_allocate_statement) isc_dsql_allocate_statement = nullptr;
    decltype(&::isc_dsql_prepare) isc_dsql_prepare = nullptr;
    decltype(&::isc_dsql_describe) isc_dsql_describe = nullptr;
    decltype(&::isc_dsql_execute) isc_dsql_execute = nullptr;
    decltype(&::isc_dsql_execute2) isc_dsql_execute2 = nullptr;
    decltype(&::isc_dsql_exec_immed2) isc_dsql_exec_immed2 = nullptr;
    decltype(&::isc_dsql_fetch) isc_dsql_fetch = nullptr;
    decltype(&::isc_dsql_free_statement) isc_dsql_free_statement = nullptr;
    decltype(&::fb_interpret) fb_interpret = nullptr;
    decltype(&::isc_sqlcode) isc_sqlcode = nullptr;
    // Only from 2.5 on; older clients give no SQLSTATE.
    decltype(&::fb_sqlstate) fb_sqlstate = nullptr;
    // Only from 2.5 on, as the client's own handling of SIGINT and SIGTERM.
    decltype(&::fb_shutdown_callback) fb_shutdown_callback = nullptr;
    // Only from 2.5 on.
    decltype(&::fb_cancel_operation) fb_cancel_operation = nullptr;
    // The service manager, for backups; a client may lack it (TemServicos).
    decltype(&::isc_service_attach) isc_service_attach = nullptr;
    decltype(&::isc_service_start) isc_service_start = nullptr;
    decltype(&::isc_service_query) isc_service_query = nullptr;
    decltype(&::isc_service_detach) isc_service_detach = nullptr;
    // Takes file names in UTF-8 (NomeFicheiroCliente.h).
    bool nomesFicheiroUtf8 = false;
    // The 3.0 client creates some of its own locks at its first attachment,
    // unguarded: that one runs alone, and the rest, once it has been
    // (aquecido), at once. Every detachment holds serieFechos: a failed one
    // writes the client's log through ctime and tzset, which are not
    // thread-safe.
    std::mutex serieAquecimento;
    std::atomic<bool> aquecido{false};
    std::mutex serieFechos;

    bool TemServicos() const
    {
        return isc_service_attach && isc_service_start && isc_service_query && isc_service_detach;
    }

    explicit ClienteFirebird(BibliotecaDinamica carregada) : biblioteca(std::move(carregada)) {}
    ClienteFirebird(const ClienteFirebird&) = delete;
    ClienteFirebird& operator=(const ClienteFirebird&) = delete;
};

// The client library of that name, loaded and resolved once per process and
// kept, by this function, until the process ends: what it returns stays
// valid for every connection and query. Raises Erro naming the library or
// the entry point that is missing.
ClienteFirebird& CarregarClienteFirebird(const QString& nome);
