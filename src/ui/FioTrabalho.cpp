#include "ui/FioTrabalho.h"

#include <QMetaObject>
#include <QObject>
#include <utility>

void FioTrabalho::Iniciar(std::function<void()> tarefa, QObject* contexto, Fim fim)
{
    // The previous job's thread goes back to the lasting ones first, so the
    // window's calls keep to that one thread.
    fio_.reset();
    fio_.emplace([tarefa = std::move(tarefa), contexto, fim = std::move(fim)] {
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
