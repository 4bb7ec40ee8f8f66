#include "shell/AvisoTermino.h"

#include "platform/SinaisTermino.h"

#include <QSocketNotifier>

AvisoTermino::AvisoTermino(QObject* parent) : QObject(parent)
{
#ifndef _WIN32
    const int descritor = InstalarSinaisTermino();
    if (descritor < 0)
        return;
    notificador_ = new QSocketNotifier(descritor, QSocketNotifier::Read, this);
    connect(notificador_, &QSocketNotifier::activated, this, [this, descritor] {
        while (const int sinal = LerSinalTermino(descritor))
            emit Pedido(sinal);
    });
#endif
}
