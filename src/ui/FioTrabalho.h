#pragma once

#include "platform/FioDuradouro.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

class QObject;

// The window's thread for the client's blocking calls, one for the window's
// life: the connection that start-up makes is the one a run then uses, so
// every call of it comes from this one thread. Jobs run one at a time, in
// the order they were started. A lasting thread (FioDuradouro.h): the
// window's runs leave state in it that must not be destroyed as a thread
// ends.
class FioTrabalho {
public:
    // What a job raised, or nothing; called on `contexto`'s thread.
    using Fim = std::function<void(std::exception_ptr erro)>;

    FioTrabalho();
    // Waits for the job in progress; one not yet begun never runs.
    ~FioTrabalho();
    FioTrabalho(const FioTrabalho&) = delete;
    FioTrabalho& operator=(const FioTrabalho&) = delete;

    // `contexto` must outlive this object.
    void Iniciar(std::function<void()> tarefa, QObject* contexto, Fim fim);

private:
    void Trabalhar();

    std::mutex mutex_;
    std::condition_variable mudou_;
    std::deque<std::function<void()>> pendentes_;
    bool terminar_ = false;
    // Last: it starts once the rest is there.
    FioDuradouro fio_;
};
