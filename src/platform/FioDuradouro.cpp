#include "platform/FioDuradouro.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct FioDuradouro::Lugar {
    std::condition_variable mudou;
    std::function<void()> trabalho; // set while a run waits for its thread
    bool feito = false;
};

namespace {

// Never destroyed, as the threads that wait on it are never ended: the
// process ends with them waiting.
struct Reserva {
    std::mutex mutex;
    std::vector<FioDuradouro::Lugar*> livres;
};

Reserva& ReservaUnica()
{
    static Reserva* const reserva = new Reserva;
    return *reserva;
}

void Trabalhar(Reserva& reserva, FioDuradouro::Lugar& lugar)
{
    std::unique_lock trinco(reserva.mutex);
    for (;;) {
        lugar.mudou.wait(trinco, [&] { return static_cast<bool>(lugar.trabalho); });
        std::function<void()> trabalho = std::exchange(lugar.trabalho, nullptr);
        trinco.unlock();
        trabalho();
        // What it holds goes before its end is told.
        trabalho = nullptr;
        trinco.lock();
        lugar.feito = true;
        lugar.mudou.notify_all();
    }
}

} // namespace

FioDuradouro::FioDuradouro(std::function<void()> trabalho)
{
    Reserva& reserva = ReservaUnica();
    const std::lock_guard trinco(reserva.mutex);
    if (reserva.livres.empty()) {
        lugar_ = new Lugar;
        std::thread([&reserva, lugar = lugar_] { Trabalhar(reserva, *lugar); }).detach();
    } else {
        lugar_ = reserva.livres.back();
        reserva.livres.pop_back();
    }
    lugar_->feito = false;
    lugar_->trabalho = std::move(trabalho);
    lugar_->mudou.notify_all();
}

FioDuradouro::~FioDuradouro()
{
    Juntar();
}

void FioDuradouro::Juntar()
{
    while (!Juntar(std::chrono::hours(1)))
        ;
}

bool FioDuradouro::Juntar(std::chrono::milliseconds limite)
{
    if (lugar_ == nullptr)
        return true;
    Reserva& reserva = ReservaUnica();
    std::unique_lock trinco(reserva.mutex);
    if (!lugar_->mudou.wait_for(trinco, limite, [this] { return lugar_->feito; }))
        return false;
    reserva.livres.push_back(std::exchange(lugar_, nullptr));
    return true;
}
