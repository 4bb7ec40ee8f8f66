#include "platform/BarraTarefas.h"

#ifdef _WIN32

#include <windows.h>
#include <shobjidl.h>

namespace {

ITaskbarList3* Lista(void* lista)
{
    return static_cast<ITaskbarList3*>(lista);
}

} // namespace

BarraTarefas::BarraTarefas(std::uintptr_t janela) : janela_(janela)
{
    // The window's thread has COM already (Qt's OleInitialize); a shell
    // without the list leaves the button as it is.
    ITaskbarList3* lista = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                   reinterpret_cast<void**>(&lista)))) {
        if (SUCCEEDED(lista->HrInit()))
            lista_ = lista;
        else
            lista->Release();
    }
}

BarraTarefas::~BarraTarefas()
{
    if (lista_ != nullptr)
        Lista(lista_)->Release();
}

void BarraTarefas::Progresso(int feitas, int total, bool falhou)
{
    if (lista_ == nullptr || total <= 0)
        return;
    const HWND janela = reinterpret_cast<HWND>(janela_);
    Lista(lista_)->SetProgressState(janela, falhou ? TBPF_ERROR : TBPF_NORMAL);
    Lista(lista_)->SetProgressValue(janela, static_cast<ULONGLONG>(feitas), static_cast<ULONGLONG>(total));
}

void BarraTarefas::Limpar()
{
    if (lista_ != nullptr)
        Lista(lista_)->SetProgressState(reinterpret_cast<HWND>(janela_), TBPF_NOPROGRESS);
}

#else

BarraTarefas::BarraTarefas(std::uintptr_t janela) : janela_(janela) {}

BarraTarefas::~BarraTarefas() = default;

void BarraTarefas::Progresso(int /*feitas*/, int /*total*/, bool /*falhou*/) {}

void BarraTarefas::Limpar() {}

#endif
