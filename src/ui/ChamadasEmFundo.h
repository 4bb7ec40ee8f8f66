#pragma once

#include "db/ChamadasCliente.h"

#include <QThread>

// The window's executor of the client's blocking calls: each call runs on a
// thread of its own while the interface thread turns its event loop (it
// repaints, writes the log, takes the termination signal), and the caller
// goes on only when the call has ended. Input still reaches the window
// meanwhile: what must wait for the call is refused by the window itself.
// Installed for the object's life. While a call waits, `enquantoEspera` runs
// every few milliseconds on the interface thread.
class ChamadasEmFundo {
public:
    explicit ChamadasEmFundo(std::function<void()> enquantoEspera = {});
    ~ChamadasEmFundo();
    ChamadasEmFundo(const ChamadasEmFundo&) = delete;
    ChamadasEmFundo& operator=(const ChamadasEmFundo&) = delete;

    // Whether a call is running now.
    bool EmCurso() const { return emCurso_ > 0; }

private:
    void Executar(const std::function<void()>& chamada);

    std::function<void()> enquantoEspera_;
    QThread fio_;
    QObject* trabalhador_;
    int emCurso_ = 0;
    ExecutorChamadas anterior_;
};
