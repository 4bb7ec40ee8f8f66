#include "AvisoTermino.h"

#include "SinaisTermino.h"

#include <QSocketNotifier>

AvisoTermino::AvisoTermino(QObject* parent) : QObject(parent)
{
    const int descritor = InstalarSinaisTermino();
    if (descritor < 0)
        return;
    notificador_ = new QSocketNotifier(descritor, QSocketNotifier::Read, this);
    connect(notificador_, &QSocketNotifier::activated, this, [this, descritor] {
        while (const int sinal = LerSinalTermino(descritor))
            emit Pedido(sinal);
    });
}
