// Ctrl+C, Ctrl+Break and the console's close reach the program as numbers on
// its descriptor, named as the system names them, and the process goes on.
// The Ctrl+C is a real one, sent to a console of the test's own; Wine
// refuses to send a Ctrl+Break and has no console to close, so the other two
// come as the system brings every event: on a new thread running
// kernelbase's CtrlRoutine.
#include "CasosNomeados.h"
#include "platform/SinaisTermino.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// A new console, the test's own: the runner's has none that takes events.
void ConsolaPropria()
{
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole()) << ::GetLastError();
}

void EventoComoOSistema(DWORD evento)
{
    void* const rotina =
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine"));
    ASSERT_NE(rotina, nullptr);
    const HANDLE fio = ::CreateThread(nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(rotina),
                                      reinterpret_cast<void*>(static_cast<ULONG_PTR>(evento)), 0, nullptr);
    ASSERT_NE(fio, nullptr);
    ::CloseHandle(fio);
}

// The handler runs on a thread of its own: the number comes when it comes.
int EsperarSinal(int descritor)
{
    const ULONGLONG limite = ::GetTickCount64() + 60000;
    while (::GetTickCount64() < limite) {
        if (const int sinal = LerSinalTermino(descritor))
            return sinal;
        ::Sleep(1);
    }
    return 0;
}

struct CasoEvento {
    const char* nome;
    DWORD evento;
};

class EventoConsola : public ::testing::TestWithParam<CasoEvento> {};

TEST_P(EventoConsola, ChegaAoDescritorComONomeDoSistema)
{
    ASSERT_NO_FATAL_FAILURE(ConsolaPropria());
    const int descritor = InstalarSinaisTermino();
    ASSERT_GE(descritor, 0);
    EXPECT_EQ(InstalarSinaisTermino(), descritor);
    EXPECT_EQ(LerSinalTermino(descritor), 0);

    if (GetParam().evento == CTRL_C_EVENT) {
        ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << ::GetLastError();
    } else {
        EventoComoOSistema(GetParam().evento);
    }
    const int sinal = EsperarSinal(descritor);
    EXPECT_STREQ(NomeSinalTermino(sinal), GetParam().nome);
    EXPECT_EQ(LerSinalTermino(descritor), 0);
}

INSTANTIATE_TEST_SUITE_P(Eventos, EventoConsola,
                         ::testing::Values(CasoEvento{"CTRL_C_EVENT", CTRL_C_EVENT},
                                           CasoEvento{"CTRL_BREAK_EVENT", CTRL_BREAK_EVENT},
                                           CasoEvento{"CTRL_CLOSE_EVENT", CTRL_CLOSE_EVENT}),
                         NomeDoCaso);

} // namespace
