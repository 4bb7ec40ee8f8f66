#pragma once

#include "db/ChamadasCliente.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The console's executor of the client's blocking calls: each runs on a
// thread of its own while the program's thread calls `enquantoEspera` every
// few milliseconds until it ends, to take a termination signal and act on it
// even when the server never answers. Installed for the object's life.
class ChamadasConsola {
public:
    explicit ChamadasConsola(std::function<void()> enquantoEspera);
    ~ChamadasConsola();
    ChamadasConsola(const ChamadasConsola&) = delete;
    ChamadasConsola& operator=(const ChamadasConsola&) = delete;

private:
    void Executar(const std::function<void()>& chamada);
    void Trabalhar();

    std::function<void()> enquantoEspera_;
    std::mutex mutex_;
    std::condition_variable mudou_;
    const std::function<void()>* pendente_ = nullptr;
    bool feita_ = false;
    bool terminar_ = false;
    std::thread fio_;
    ExecutorChamadas anterior_;
};
