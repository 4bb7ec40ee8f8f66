#pragma once

#include "db/ServidorRemoto.h"

#include <QList>
#include <mutex>

// The servers whose port a run has reached already: each is probed once per
// run, however many of its databases the run attaches to, and from however
// many connections at once. And those that did not answer within the
// deadline: the run tries none of their other databases.
class ServidoresAlcancados {
public:
    bool Contem(const ServidorRemoto& servidor) const;
    void Acrescentar(const ServidorRemoto& servidor);

    bool SemResposta(const ServidorRemoto& servidor) const;
    void MarcarSemResposta(const ServidorRemoto& servidor);

private:
    mutable std::mutex mutex_;
    QList<ServidorRemoto> servidores_;
    QList<ServidorRemoto> semResposta_;
};
