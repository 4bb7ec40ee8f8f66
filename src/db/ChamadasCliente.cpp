#include "ChamadasCliente.h"

#include <utility>

namespace {

ExecutorChamadas& Executor()
{
    static ExecutorChamadas executor;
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
