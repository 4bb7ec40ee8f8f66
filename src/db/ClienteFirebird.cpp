#include "db/ClienteFirebird.h"

#include "shell/Erro.h"
#include "db/EstadoCliente.h"
#include "db/NomeFicheiroCliente.h"
#include "platform/VersaoCliente.h"

#include <map>
#include <mutex>
#include <memory>

namespace {

template <typename Funcao>
void Resolver(const BibliotecaDinamica& biblioteca, const char* nome, Funcao& funcao, bool obrigatoria = true)
{
    funcao = reinterpret_cast<Funcao>(biblioteca.simbolo(nome));
    if (funcao == nullptr && obrigatoria)
        throw Erro(QStringLiteral("A biblioteca cliente do Firebird \"%1\" não tem a função %2.")
                       .arg(QString::fromStdString(biblioteca.nome()), QString::fromLatin1(nome)));
}

// On SIGINT and SIGTERM the client (2.5 and later, from its first call) ends
// every attachment and leaves the process running. The connection takes the
// signals back after each attachment; one that comes during an attachment
// reaches the client too, and is refused here: the program ends in its own
// order, its work rolled back.
int RecusarFimPorSinal(const int razao, const int, void*)
{
    return razao == fb_shutrsn_signal ? 1 : 0;
}

std::unique_ptr<ClienteFirebird> Carregar(const QString& nome)
{
    BibliotecaDinamica biblioteca(nome.toStdString());
    if (!biblioteca.carregada())
        throw Erro(QStringLiteral("Não foi possível carregar a biblioteca cliente do Firebird \"%1\": %2")
                       .arg(nome, QString::fromStdString(biblioteca.erroCarga())));

    auto cliente = std::make_unique<ClienteFirebird>(std::move(biblioteca));
    const BibliotecaDinamica& b = cliente->biblioteca;
    Resolver(b, "isc_attach_database", cliente->isc_attach_database);
    Resolver(b, "isc_detach_database", cliente->isc_detach_database);
    Resolver(b, "isc_database_info", cliente->isc_database_info);
    Resolver(b, "isc_start_multiple", cliente->isc_start_multiple);
    Resolver(b, "isc_commit_transaction", cliente->isc_commit_transaction);
    Resolver(b, "isc_commit_retaining", cliente->isc_commit_retaining);
    Resolver(b, "isc_rollback_transaction", cliente->isc_rollback_transaction);
    Resolver(b, "isc_dsql_execute_immediate", cliente->isc_dsql_execute_immediate);
    Resolver(b, "isc_dsql_allocate_statement", cliente->isc_dsql_allocate_statement);
    Resolver(b, "isc_dsql_prepare", cliente->isc_dsql_prepare);
    Resolver(b, "isc_dsql_describe", cliente->isc_dsql_describe);
    Resolver(b, "isc_dsql_execute", cliente->isc_dsql_execute);
    Resolver(b, "isc_dsql_execute2", cliente->isc_dsql_execute2);
    Resolver(b, "isc_dsql_exec_immed2", cliente->isc_dsql_exec_immed2);
    Resolver(b, "isc_dsql_fetch", cliente->isc_dsql_fetch);
    Resolver(b, "isc_dsql_free_statement", cliente->isc_dsql_free_statement);
    Resolver(b, "fb_interpret", cliente->fb_interpret);
    Resolver(b, "isc_sqlcode", cliente->isc_sqlcode);
    Resolver(b, "fb_sqlstate", cliente->fb_sqlstate, false);
    Resolver(b, "fb_shutdown_callback", cliente->fb_shutdown_callback, false);
    Resolver(b, "fb_cancel_operation", cliente->fb_cancel_operation, false);
    Resolver(b, "isc_service_attach", cliente->isc_service_attach, false);
    Resolver(b, "isc_service_start", cliente->isc_service_start, false);
    Resolver(b, "isc_service_query", cliente->isc_service_query, false);
    Resolver(b, "isc_service_detach", cliente->isc_service_detach, false);
    cliente->nomesFicheiroUtf8 = NomesFicheiroUtf8(LerVersaoCliente(b), cliente->fb_sqlstate != nullptr);
    if (cliente->fb_shutdown_callback != nullptr) {
        EstadoCliente estado;
        cliente->fb_shutdown_callback(estado.vetor, RecusarFimPorSinal, fb_shut_confirmation, nullptr);
        estado.Verificar(*cliente, false);
    }
    return cliente;
}

} // namespace

ClienteFirebird& CarregarClienteFirebird(const QString& nome)
{
    // Only a client that loaded is kept: a later attempt tries again. The
    // workers of a parallel run open their first connections at once.
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<ClienteFirebird>> carregados;
    const std::lock_guard trinco(mutex);
    auto& cliente = carregados[nome];
    if (!cliente)
        cliente = Carregar(nome);
    return *cliente;
}
