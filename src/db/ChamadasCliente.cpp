#include "db/ChamadasCliente.h"

#include <utility>

namespace {

// Each thread's own: a worker that runs its calls itself sets none, whatever
// the thread that waits on it uses.
ExecutorChamadas& Executor()
{
    thread_local ExecutorChamadas executor;
    return executor;
}

} // namespace

ExecutorChamadas DefinirExecutorChamadas(ExecutorChamadas executor)
{
    return std::exchange(Executor(), std::move(executor));
}

void ChamarCliente(const std::function<void()>& chamada)
{
    if (Executor())
        Executor()(chamada);
    else
        chamada();
}
