/* The Firebird client without its service manager: every other entry point
   that the program resolves calls the system's client, so that connections
   through it work and only a backup must fail. */
#include <dlfcn.h>
#include <ibase.h>
#include <cstdlib>

// Finds one entry point in the system's client by its exported name. The library is opened on the
// first call and its handle kept for later ones; the symbol is looked up anew at each call. The
// lookup starts from that handle, so a forwarder below gets the client's function and not itself.
static void* Real(const char* nome)
{
    // Static, so that it outlives the call; it is not closed, which keeps the returned pointers
    // valid.
    static void* cliente = nullptr;
    void* funcao;
    // RTLD_LOCAL keeps the client's symbols out of the global scope, where they would meet the
    // functions of the same names defined here.
    if (cliente == nullptr)
        cliente = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
    // A null handle must not reach dlsym: glibc takes it as a search of the global scope, which
    // could find the forwarder itself and recurse.
    funcao = cliente ? dlsym(cliente, nome) : nullptr;
    // A missing library or function ends the process here, so the forwarders call the result
    // unchecked.
    if (funcao == nullptr)
        std::abort();
    return funcao;
}

// Uses the name twice: as text for the lookup and, through __typeof__, for the pointer's type.
// REAL(isc_sqlcode) is Real("isc_sqlcode") cast to the type of &isc_sqlcode, so the cast follows
// the declaration in ibase.h.
#define REAL(nome) ((__typeof__(&nome))Real(#nome))

// The C linkage comes from the declaration in ibase.h, which this signature has to match; it gives
// the unmangled name that a lookup by name needs.
ISC_STATUS isc_attach_database(ISC_STATUS* e, short n, const ISC_SCHAR* b, isc_db_handle* h, short nb,
                               const ISC_SCHAR* p)
{
    return REAL(isc_attach_database)(e, n, b, h, nb, p);
}

ISC_STATUS isc_detach_database(ISC_STATUS* e, isc_db_handle* h)
{
    return REAL(isc_detach_database)(e, h);
}

ISC_STATUS isc_database_info(ISC_STATUS* e, isc_db_handle* h, short n, const ISC_SCHAR* p, short nr, ISC_SCHAR* r)
{
    return REAL(isc_database_info)(e, h, n, p, nr, r);
}

ISC_STATUS isc_start_multiple(ISC_STATUS* e, isc_tr_handle* t, short n, void* v)
{
    return REAL(isc_start_multiple)(e, t, n, v);
}

ISC_STATUS isc_commit_transaction(ISC_STATUS* e, isc_tr_handle* t)
{
    return REAL(isc_commit_transaction)(e, t);
}

ISC_STATUS isc_commit_retaining(ISC_STATUS* e, isc_tr_handle* t)
{
    return REAL(isc_commit_retaining)(e, t);
}

ISC_STATUS isc_rollback_transaction(ISC_STATUS* e, isc_tr_handle* t)
{
    return REAL(isc_rollback_transaction)(e, t);
}

ISC_STATUS isc_dsql_execute_immediate(ISC_STATUS* e, isc_db_handle* h, isc_tr_handle* t, unsigned short n,
                                      const ISC_SCHAR* s, unsigned short d, const XSQLDA* x)
{
    return REAL(isc_dsql_execute_immediate)(e, h, t, n, s, d, x);
}

ISC_STATUS isc_dsql_allocate_statement(ISC_STATUS* e, isc_db_handle* h, isc_stmt_handle* s)
{
    return REAL(isc_dsql_allocate_statement)(e, h, s);
}

ISC_STATUS isc_dsql_prepare(ISC_STATUS* e, isc_tr_handle* t, isc_stmt_handle* s, unsigned short n, const ISC_SCHAR* q,
                            unsigned short d, XSQLDA* x)
{
    return REAL(isc_dsql_prepare)(e, t, s, n, q, d, x);
}

ISC_STATUS isc_dsql_describe(ISC_STATUS* e, isc_stmt_handle* s, unsigned short d, XSQLDA* x)
{
    return REAL(isc_dsql_describe)(e, s, d, x);
}

ISC_STATUS isc_dsql_execute(ISC_STATUS* e, isc_tr_handle* t, isc_stmt_handle* s, unsigned short d, const XSQLDA* x)
{
    return REAL(isc_dsql_execute)(e, t, s, d, x);
}

ISC_STATUS isc_dsql_execute2(ISC_STATUS* e, isc_tr_handle* t, isc_stmt_handle* s, unsigned short d, const XSQLDA* x,
                             const XSQLDA* y)
{
    return REAL(isc_dsql_execute2)(e, t, s, d, x, y);
}

ISC_STATUS isc_dsql_exec_immed2(ISC_STATUS* e, isc_db_handle* h, isc_tr_handle* t, unsigned short n, const ISC_SCHAR* q,
                                unsigned short d, const XSQLDA* x, const XSQLDA* y)
{
    return REAL(isc_dsql_exec_immed2)(e, h, t, n, q, d, x, y);
}

ISC_STATUS isc_dsql_fetch(ISC_STATUS* e, isc_stmt_handle* s, unsigned short d, const XSQLDA* x)
{
    return REAL(isc_dsql_fetch)(e, s, d, x);
}

ISC_STATUS isc_dsql_free_statement(ISC_STATUS* e, isc_stmt_handle* s, unsigned short o)
{
    return REAL(isc_dsql_free_statement)(e, s, o);
}

// The caller's pointer into the status vector goes through by address, so the client can advance
// it and a loop over the messages works as usual.
ISC_LONG fb_interpret(ISC_SCHAR* texto, unsigned int n, const ISC_STATUS** p)
{
    return REAL(fb_interpret)(texto, n, p);
}

ISC_LONG isc_sqlcode(const ISC_STATUS* e)
{
    return REAL(isc_sqlcode)(e);
}

void fb_sqlstate(char* s, const ISC_STATUS* e)
{
    REAL(fb_sqlstate)(s, e);
}

void isc_get_client_version(ISC_SCHAR* texto)
{
    REAL(isc_get_client_version)(texto);
}
