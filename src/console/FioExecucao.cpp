#include "console/FioExecucao.h"

#include "platform/FioDuradouro.h"

#include <chrono>
#include <exception>

namespace {
constexpr std::chrono::milliseconds kIntervalo{50};
}

void ExecutarNumFio(const std::function<void()>& trabalho, const std::function<void()>& enquantoEspera)
{
    std::exception_ptr erro;
    FioDuradouro fio([&] {
        try {
            trabalho();
        } catch (...) {
            // Interrupcao too, which is no std::exception.
            erro = std::current_exception();
        }
    });
    while (!fio.Juntar(kIntervalo))
        enquantoEspera();
    if (erro)
        std::rethrow_exception(erro);
}
