#pragma once

#include <QObject>

class QSocketNotifier;

// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP), as a
// Qt signal on the thread that made this object, in Qt's documented way:
// the handler only writes to a socket that a QSocketNotifier watches, and
// the front end reacts from its event loop. On Windows it never fires: the
// window's program has no console, so no console event reaches it.
class AvisoTermino : public QObject {
    Q_OBJECT
public:
    explicit AvisoTermino(QObject* parent = nullptr);

signals:
    void Pedido(int sinal);

private:
    QSocketNotifier* notificador_ = nullptr;
};
