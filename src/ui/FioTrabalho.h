#pragma once

#include "platform/FioDuradouro.h"

#include <exception>
#include <functional>
#include <optional>

class QObject;

// The window's worker for the client's blocking calls: one job at a time (a
// run, or a connection attempt outside one) on a lasting thread
// (FioDuradouro.h), its end told back on the thread of `contexto`. The
// window's runs leave state in that thread that must not be destroyed as a
// thread ends.
class FioTrabalho {
public:
    // What a job raised, or nothing; called on `contexto`'s thread.
    using Fim = std::function<void(std::exception_ptr erro)>;

    // Once the previous job's end has come back. `contexto` must outlive
    // this object.
    void Iniciar(std::function<void()> tarefa, QObject* contexto, Fim fim);

private:
    // Waits, when destroyed, for the job in progress.
    std::optional<FioDuradouro> fio_;
};
