#include "console/FioExecucao.h"

#include "platform/FioDuradouro.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace {
constexpr std::chrono::milliseconds kIntervalo{50};
}

void ExecutarNumFio(const std::function<void()>& trabalho, const std::function<void()>& enquantoEspera)
{
    std::mutex mutex;
    std::condition_variable acabou;
    bool feito = false;
    std::exception_ptr erro;
    FioDuradouro fio([&] {
        try {
            trabalho();
        } catch (...) {
            // Interrupcao too, which is no std::exception.
            erro = std::current_exception();
        }
        const std::lock_guard trinco(mutex);
        feito = true;
        acabou.notify_all();
    });
    {
        std::unique_lock trinco(mutex);
        while (!acabou.wait_for(trinco, kIntervalo, [&] { return feito; })) {
            trinco.unlock();
            enquantoEspera();
            trinco.lock();
        }
    }
    fio.Juntar();
    if (erro)
        std::rethrow_exception(erro);
}
