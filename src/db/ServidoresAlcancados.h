#pragma once

#include "db/ServidorRemoto.h"

#include <QList>
#include <mutex>

// The servers whose port a run has reached already: each is probed once per
// run, however many of its databases the run attaches to, and from however
// many connections at once.
class ServidoresAlcancados {
public:
    bool Contem(const ServidorRemoto& servidor) const;
    void Acrescentar(const ServidorRemoto& servidor);

private:
    mutable std::mutex mutex_;
    QList<ServidorRemoto> servidores_;
};
