#include "console/ChamadasConsola.h"

#include <chrono>
#include <utility>

namespace {
constexpr std::chrono::milliseconds kIntervalo{50};
}

ChamadasConsola::ChamadasConsola(std::function<void()> enquantoEspera)
    : enquantoEspera_(std::move(enquantoEspera)), fio_([this] { Trabalhar(); })
{
    anterior_ = DefinirExecutorChamadas([this](const std::function<void()>& chamada) { Executar(chamada); });
}

ChamadasConsola::~ChamadasConsola()
{
    DefinirExecutorChamadas(std::move(anterior_));
    {
        const std::lock_guard trinco(mutex_);
        terminar_ = true;
    }
    mudou_.notify_all();
    fio_.join();
}

void ChamadasConsola::Executar(const std::function<void()>& chamada)
{
    std::unique_lock trinco(mutex_);
    pendente_ = &chamada;
    feita_ = false;
    mudou_.notify_all();
    while (!mudou_.wait_for(trinco, kIntervalo, [this] { return feita_; })) {
        // The call goes on without the lock; what runs meanwhile may end
        // the program from here.
        trinco.unlock();
        enquantoEspera_();
        trinco.lock();
    }
}

void ChamadasConsola::Trabalhar()
{
    std::unique_lock trinco(mutex_);
    for (;;) {
        mudou_.wait(trinco, [this] { return terminar_ || pendente_ != nullptr; });
        if (terminar_)
            return;
        const std::function<void()>* chamada = std::exchange(pendente_, nullptr);
        trinco.unlock();
        (*chamada)();
        trinco.lock();
        feita_ = true;
        mudou_.notify_all();
    }
}
