/* A Winelib FBClient.DLL for the tests: each entry point of a Windows client,
   stdcall, calls the same function of the i386 Linux client (cdecl), so that
   the Windows programs meet a real server under Wine.

   No ibase.h here: winegcc defines _WIN32, and ibase.h would then declare
   the Linux functions stdcall. Every handle, status and pointer is 32 bits
   on both sides. Windows code keeps the stack 4-byte aligned, the Linux
   client expects 16: each wrapper realigns it.

   A database name without isc_dpb_utf8_filename is in the ANSI code page,
   which a Windows client turns into UTF-8 itself; the Linux one would read
   it in its locale's character set. The bridge does as the Windows client.
   The service manager's names go as they come: the tests' are ASCII.
   With ATUALIZAR_IRS_PONTE_NOMES naming a file (a Windows path), it appends
   each name as it came and whether it was marked UTF-8, for the tests. */
#include <windows.h>

typedef long Estado;
typedef unsigned int Handle;

#define PONTE __attribute__((force_align_arg_pointer)) WINAPI

extern Estado isc_attach_database(Estado*, short, const char*, Handle*, short, const char*);
extern Estado isc_detach_database(Estado*, Handle*);
extern Estado isc_database_info(Estado*, Handle*, short, const char*, short, char*);
extern Estado isc_start_multiple(Estado*, Handle*, short, void*);
extern Estado isc_commit_transaction(Estado*, Handle*);
extern Estado isc_commit_retaining(Estado*, Handle*);
extern Estado isc_rollback_transaction(Estado*, Handle*);
extern Estado isc_dsql_execute_immediate(Estado*, Handle*, Handle*, unsigned short, const char*, unsigned short,
                                         const void*);
extern Estado isc_dsql_allocate_statement(Estado*, Handle*, Handle*);
extern Estado isc_dsql_prepare(Estado*, Handle*, Handle*, unsigned short, const char*, unsigned short, void*);
extern Estado isc_dsql_describe(Estado*, Handle*, unsigned short, void*);
extern Estado isc_dsql_execute(Estado*, Handle*, Handle*, unsigned short, const void*);
extern Estado isc_dsql_execute2(Estado*, Handle*, Handle*, unsigned short, const void*, const void*);
extern Estado isc_dsql_exec_immed2(Estado*, Handle*, Handle*, unsigned short, const char*, unsigned short,
                                   const void*, const void*);
extern Estado isc_dsql_fetch(Estado*, Handle*, unsigned short, const void*);
extern Estado isc_dsql_free_statement(Estado*, Handle*, unsigned short);
extern long fb_interpret(char*, unsigned int, const Estado**);
extern long isc_sqlcode(const Estado*);
extern void fb_sqlstate(char*, const Estado*);
extern Estado fb_cancel_operation(Estado*, Handle*, unsigned short);
extern void isc_get_client_version(char*);
extern Estado isc_service_attach(Estado*, unsigned short, const char*, Handle*, unsigned short, const char*);
extern Estado isc_service_detach(Estado*, Handle*);
extern Estado isc_service_query(Estado*, Handle*, Handle*, unsigned short, const char*, unsigned short, const char*,
                                unsigned short, char*);
extern Estado isc_service_start(Estado*, Handle*, Handle*, unsigned short, const char*);

enum { kDpbUtf8Filename = 77, kMaximo = 32767 };

static int MarcadoUtf8(short nb, const char* b)
{
    int i = 1; /* past the version */
    while (i + 1 < nb) {
        const unsigned char etiqueta = (unsigned char)b[i];
        const unsigned char tamanho = (unsigned char)b[i + 1];
        if (etiqueta == kDpbUtf8Filename)
            return 1;
        i += 2 + tamanho;
    }
    return 0;
}

static void Registar(short n, const char* base, int utf8)
{
    char ficheiro[MAX_PATH];
    HANDLE h;
    DWORD escritos;
    if (GetEnvironmentVariableA("ATUALIZAR_IRS_PONTE_NOMES", ficheiro, sizeof ficheiro) == 0)
        return;
    h = CreateFileA(ficheiro, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return;
    WriteFile(h, base, n > 0 ? (DWORD)n : (DWORD)lstrlenA(base), &escritos, NULL);
    WriteFile(h, utf8 ? "\tutf8\n" : "\tansi\n", 6, &escritos, NULL);
    CloseHandle(h);
}

Estado PONTE ponte_isc_attach_database(Estado* e, short n, const char* base, Handle* h, short nb, const char* b)
{
    const int tamanho = n > 0 ? n : lstrlenA(base);
    const int marcado = MarcadoUtf8(nb, b);
    HANDLE monte = GetProcessHeap();
    WCHAR* largo;
    char* utf8;
    char* bloco;
    int nLargo, nUtf8;
    Estado estado;
    Registar(n, base, marcado);
    if (marcado || nb <= 0 || nb > kMaximo - 2)
        return isc_attach_database(e, n, base, h, nb, b);
    largo = HeapAlloc(monte, 0, kMaximo * sizeof(WCHAR));
    utf8 = HeapAlloc(monte, 0, kMaximo);
    bloco = HeapAlloc(monte, 0, nb + 2);
    nLargo = MultiByteToWideChar(CP_ACP, 0, base, tamanho, largo, kMaximo);
    nUtf8 = WideCharToMultiByte(CP_UTF8, 0, largo, nLargo, utf8, kMaximo, NULL, NULL);
    if (nUtf8 > 0 && nUtf8 < kMaximo) {
        CopyMemory(bloco, b, nb);
        bloco[nb] = (char)kDpbUtf8Filename;
        bloco[nb + 1] = 0;
        estado = isc_attach_database(e, (short)nUtf8, utf8, h, (short)(nb + 2), bloco);
    } else {
        estado = isc_attach_database(e, n, base, h, nb, b);
    }
    HeapFree(monte, 0, bloco);
    HeapFree(monte, 0, utf8);
    HeapFree(monte, 0, largo);
    return estado;
}

Estado PONTE ponte_isc_detach_database(Estado* e, Handle* h)
{
    return isc_detach_database(e, h);
}

Estado PONTE ponte_isc_database_info(Estado* e, Handle* h, short n, const char* p, short nr, char* r)
{
    return isc_database_info(e, h, n, p, nr, r);
}

Estado PONTE ponte_isc_start_multiple(Estado* e, Handle* t, short n, void* v)
{
    return isc_start_multiple(e, t, n, v);
}

Estado PONTE ponte_isc_commit_transaction(Estado* e, Handle* t)
{
    return isc_commit_transaction(e, t);
}

Estado PONTE ponte_isc_commit_retaining(Estado* e, Handle* t)
{
    return isc_commit_retaining(e, t);
}

Estado PONTE ponte_isc_rollback_transaction(Estado* e, Handle* t)
{
    return isc_rollback_transaction(e, t);
}

Estado PONTE ponte_isc_dsql_execute_immediate(Estado* e, Handle* h, Handle* t, unsigned short n, const char* s,
                                              unsigned short d, const void* x)
{
    return isc_dsql_execute_immediate(e, h, t, n, s, d, x);
}

Estado PONTE ponte_isc_dsql_allocate_statement(Estado* e, Handle* h, Handle* s)
{
    return isc_dsql_allocate_statement(e, h, s);
}

Estado PONTE ponte_isc_dsql_prepare(Estado* e, Handle* t, Handle* s, unsigned short n, const char* q,
                                    unsigned short d, void* x)
{
    return isc_dsql_prepare(e, t, s, n, q, d, x);
}

Estado PONTE ponte_isc_dsql_describe(Estado* e, Handle* s, unsigned short d, void* x)
{
    return isc_dsql_describe(e, s, d, x);
}

Estado PONTE ponte_isc_dsql_execute(Estado* e, Handle* t, Handle* s, unsigned short d, const void* x)
{
    return isc_dsql_execute(e, t, s, d, x);
}

Estado PONTE ponte_isc_dsql_execute2(Estado* e, Handle* t, Handle* s, unsigned short d, const void* x,
                                     const void* y)
{
    return isc_dsql_execute2(e, t, s, d, x, y);
}

Estado PONTE ponte_isc_dsql_exec_immed2(Estado* e, Handle* h, Handle* t, unsigned short n, const char* q,
                                        unsigned short d, const void* x, const void* y)
{
    return isc_dsql_exec_immed2(e, h, t, n, q, d, x, y);
}

Estado PONTE ponte_isc_dsql_fetch(Estado* e, Handle* s, unsigned short d, const void* x)
{
    return isc_dsql_fetch(e, s, d, x);
}

Estado PONTE ponte_isc_dsql_free_statement(Estado* e, Handle* s, unsigned short o)
{
    return isc_dsql_free_statement(e, s, o);
}

long PONTE ponte_fb_interpret(char* texto, unsigned int n, const Estado** p)
{
    return fb_interpret(texto, n, p);
}

long PONTE ponte_isc_sqlcode(const Estado* e)
{
    return isc_sqlcode(e);
}

void PONTE ponte_fb_sqlstate(char* s, const Estado* e)
{
    fb_sqlstate(s, e);
}

Estado PONTE ponte_fb_cancel_operation(Estado* e, Handle* h, unsigned short o)
{
    return fb_cancel_operation(e, h, o);
}

void PONTE ponte_isc_get_client_version(char* texto)
{
    isc_get_client_version(texto);
}

Estado PONTE ponte_isc_service_attach(Estado* e, unsigned short n, const char* servico, Handle* h, unsigned short nb,
                                      const char* b)
{
    return isc_service_attach(e, n, servico, h, nb, b);
}

Estado PONTE ponte_isc_service_detach(Estado* e, Handle* h)
{
    return isc_service_detach(e, h);
}

Estado PONTE ponte_isc_service_query(Estado* e, Handle* h, Handle* r, unsigned short ne, const char* envio,
                                     unsigned short np, const char* pedido, unsigned short nr, char* resposta)
{
    return isc_service_query(e, h, r, ne, envio, np, pedido, nr, resposta);
}

Estado PONTE ponte_isc_service_start(Estado* e, Handle* h, Handle* r, unsigned short n, const char* b)
{
    return isc_service_start(e, h, r, n, b);
}
