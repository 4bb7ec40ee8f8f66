#pragma once

#include <cstdint>

// The progress of a run on the window's taskbar button (Windows 7 and
// later, ITaskbarList3): done of chosen, red once a database failed.
// Elsewhere, or where the shell offers no such list, it does nothing.
class BarraTarefas {
public:
    // `janela`: the top-level window's native handle (QWidget::winId()).
    explicit BarraTarefas(std::uintptr_t janela);
    ~BarraTarefas();
    BarraTarefas(const BarraTarefas&) = delete;
    BarraTarefas& operator=(const BarraTarefas&) = delete;

    void Progresso(int feitas, int total, bool falhou);
    // No progress shown.
    void Limpar();

private:
    std::uintptr_t janela_;
    void* lista_ = nullptr;
};
