#include "console/FioExecucao.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {
constexpr std::chrono::milliseconds kIntervalo{50};
}

void ExecutarNumFio(const std::function<void()>& trabalho, const std::function<void()>& enquantoEspera)
{
    std::mutex mutex;
    std::condition_variable acabou;
    bool feito = false;
    std::exception_ptr erro;
    std::thread fio([&] {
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
    fio.join();
    if (erro)
        std::rethrow_exception(erro);
}
