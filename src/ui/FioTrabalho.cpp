#include "ui/FioTrabalho.h"

#include <QMetaObject>
#include <QObject>
#include <utility>

FioTrabalho::FioTrabalho() : fio_([this] { Trabalhar(); }) {}

FioTrabalho::~FioTrabalho()
{
    {
        const std::lock_guard trinco(mutex_);
        terminar_ = true;
    }
    mudou_.notify_all();
    fio_.Juntar();
}

void FioTrabalho::Iniciar(std::function<void()> tarefa, QObject* contexto, Fim fim)
{
    {
        const std::lock_guard trinco(mutex_);
        pendentes_.push_back([tarefa = std::move(tarefa), contexto, fim = std::move(fim)] {
            std::exception_ptr erro;
            try {
                tarefa();
            } catch (...) {
                // Whatever it is (an Interrupcao too), it is the waiting side's.
                erro = std::current_exception();
            }
            QMetaObject::invokeMethod(
                contexto, [fim, erro] { fim(erro); }, Qt::QueuedConnection);
        });
    }
    mudou_.notify_all();
}

void FioTrabalho::Trabalhar()
{
    std::unique_lock trinco(mutex_);
    for (;;) {
        mudou_.wait(trinco, [this] { return terminar_ || !pendentes_.empty(); });
        if (terminar_)
            return;
        std::function<void()> trabalho = std::move(pendentes_.front());
        pendentes_.pop_front();
        trinco.unlock();
        trabalho();
        trinco.lock();
    }
}
