#include "platform/MenuSistema.h"

#ifdef _WIN32

#include <windows.h>

void AcrescentarMenuSistema(std::uintptr_t janela, unsigned id, const std::u16string& texto)
{
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(janela), FALSE);
    if (menu == nullptr)
        return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, id, reinterpret_cast<const wchar_t*>(texto.c_str()));
}

bool EscolhidoMenuSistema(const void* mensagem, unsigned id)
{
    const MSG* msg = static_cast<const MSG*>(mensagem);
    // The low four bits of a system command are the system's own.
    return msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == id;
}

#else

void AcrescentarMenuSistema(std::uintptr_t /*janela*/, unsigned /*id*/, const std::u16string& /*texto*/) {}

bool EscolhidoMenuSistema(const void* /*mensagem*/, unsigned /*id*/)
{
    return false;
}

#endif
