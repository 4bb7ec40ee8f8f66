#pragma once

#include <QObject>

class QSocketNotifier;

// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP), as a
// Qt signal on the thread that made this object, in Qt's documented way:
// the handler only writes to a socket that a QSocketNotifier watches, and
// the front end reacts from its event loop. Where the system has no such
// signals (Windows) it never fires.
class AvisoTermino : public QObject {
    Q_OBJECT
public:
    explicit AvisoTermino(QObject* parent = nullptr);

signals:
    void Pedido(int sinal);

private:
    QSocketNotifier* notificador_ = nullptr;
};
