/* A stand-in for the Windows Firebird client whose first attachment waits on
   a "server" that only a Ctrl+C lets go, and then fails, as an unreachable
   database does; every other call fails at once.

   It makes the program's handler of console events run before it returns:
   its own handler, added after the program's, is called first, on the
   event's thread, and that thread ends only after every handler has run.
   The event named by ATUALIZAR_IRS_CLIENTE_A_ESPERA tells the test that it
   waits and that its handler is in place. */
#include <ibase.h>
#include <windows.h>

#define EXPORTAR __declspec(dllexport)

static HANDLE chamado;
static HANDLE fioDoEvento;

static BOOL WINAPI AoEvento(DWORD evento)
{
    if (evento == CTRL_C_EVENT && fioDoEvento == NULL) {
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &fioDoEvento, SYNCHRONIZE,
                        FALSE, 0);
        SetEvent(chamado);
    }
    return FALSE;
}

static void EsperarCtrlC(void)
{
    wchar_t nome[256];
    HANDLE aEspera;
    if (GetEnvironmentVariableW(L"ATUALIZAR_IRS_CLIENTE_A_ESPERA", nome, 256) == 0)
        return;
    chamado = CreateEventW(NULL, TRUE, FALSE, NULL);
    SetConsoleCtrlHandler(AoEvento, TRUE);
    aEspera = OpenEventW(EVENT_MODIFY_STATE, FALSE, nome);
    SetEvent(aEspera);
    CloseHandle(aEspera);
    if (WaitForSingleObject(chamado, 120000) == WAIT_OBJECT_0)
        WaitForSingleObject(fioDoEvento, 120000);
}

static ISC_STATUS Falhar(ISC_STATUS* estado)
{
    estado[0] = isc_arg_gds;
    estado[1] = isc_unavailable;
    estado[2] = isc_arg_end;
    return estado[1];
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* estado, short comprimento, const ISC_SCHAR* base,
                                          isc_db_handle* ligacao, short comprimentoBloco, const ISC_SCHAR* bloco)
{
    static int primeira = 1;
    (void)comprimento, (void)base, (void)ligacao, (void)comprimentoBloco, (void)bloco;
    if (primeira) {
        primeira = 0;
        EsperarCtrlC();
    }
    return Falhar(estado);
}

EXPORTAR ISC_LONG ISC_EXPORT fb_interpret(ISC_SCHAR* texto, unsigned int tamanho, const ISC_STATUS** posicao)
{
    static const char mensagem[] = "unavailable database";
    if ((*posicao)[0] != isc_arg_gds || tamanho < sizeof mensagem)
        return 0;
    lstrcpyA(texto, mensagem);
    *posicao += 2;
    return sizeof mensagem - 1;
}

EXPORTAR ISC_LONG ISC_EXPORT isc_sqlcode(const ISC_STATUS* estado)
{
    (void)estado;
    return -904;
}

/* What the program resolves besides, never reached past a failed attachment. */
EXPORTAR ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* e, isc_db_handle* a)
{
    (void)a;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_database_info(ISC_STATUS* e, isc_db_handle* a, short b, const ISC_SCHAR* c, short d,
                                        ISC_SCHAR* f)
{
    (void)a, (void)b, (void)c, (void)d, (void)f;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_start_multiple(ISC_STATUS* e, isc_tr_handle* a, short b, void* c)
{
    (void)a, (void)b, (void)c;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* e, isc_tr_handle* a)
{
    (void)a;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_commit_retaining(ISC_STATUS* e, isc_tr_handle* a)
{
    (void)a;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_rollback_transaction(ISC_STATUS* e, isc_tr_handle* a)
{
    (void)a;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_dsql_execute_immediate(ISC_STATUS* e, isc_db_handle* a, isc_tr_handle* b, unsigned short c,
                                                 const ISC_SCHAR* d, unsigned short f, const XSQLDA* g)
{
    (void)a, (void)b, (void)c, (void)d, (void)f, (void)g;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_dsql_allocate_statement(ISC_STATUS* e, isc_db_handle* a, isc_stmt_handle* b)
{
    (void)a, (void)b;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* e, isc_tr_handle* a, isc_stmt_handle* b, unsigned short c,
                                       const ISC_SCHAR* d, unsigned short f, XSQLDA* g)
{
    (void)a, (void)b, (void)c, (void)d, (void)f, (void)g;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_dsql_describe(ISC_STATUS* e, isc_stmt_handle* a, unsigned short b, XSQLDA* c)
{
    (void)a, (void)b, (void)c;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_dsql_execute(ISC_STATUS* e, isc_tr_handle* a, isc_stmt_handle* b, unsigned short c,
                                       const XSQLDA* d)
{
    (void)a, (void)b, (void)c, (void)d;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_dsql_execute2(ISC_STATUS* e, isc_tr_handle* a, isc_stmt_handle* b, unsigned short c,
                                        const XSQLDA* d, const XSQLDA* f)
{
    (void)a, (void)b, (void)c, (void)d, (void)f;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_dsql_exec_immed2(ISC_STATUS* e, isc_db_handle* a, isc_tr_handle* b, unsigned short c,
                                           const ISC_SCHAR* d, unsigned short f, const XSQLDA* g, const XSQLDA* h)
{
    (void)a, (void)b, (void)c, (void)d, (void)f, (void)g, (void)h;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_dsql_fetch(ISC_STATUS* e, isc_stmt_handle* a, unsigned short b, const XSQLDA* c)
{
    (void)a, (void)b, (void)c;
    return Falhar(e);
}

EXPORTAR ISC_STATUS ISC_EXPORT isc_dsql_free_statement(ISC_STATUS* e, isc_stmt_handle* a, unsigned short b)
{
    (void)a, (void)b;
    return Falhar(e);
}
