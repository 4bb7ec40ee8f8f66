#pragma once

#include <functional>

// Where the client library's blocking calls run (attach, detach, the
// transaction's and the statements' calls: each may wait on the network).
// Without an executor, in the calling thread; the window gives one that runs
// them on a thread of its own and keeps its event loop turning meanwhile.
// An executor runs the call to its end before it returns, and runs one call
// at a time. The executor is the setting thread's: calls from other threads
// run in the thread that makes them.
using ExecutorChamadas = std::function<void(const std::function<void()>& chamada)>;

// Returns the executor it replaces.
ExecutorChamadas DefinirExecutorChamadas(ExecutorChamadas executor);

void ChamarCliente(const std::function<void()>& chamada);
