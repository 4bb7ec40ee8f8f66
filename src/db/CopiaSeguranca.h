#pragma once

#include "db/ParametrosLigacao.h"

#include <QString>

class PedidoInterrupcao;

// A backup that was taken and verified.
struct CopiaGuardada {
    QString caminho;
    qint64 bytes = 0;
    QString sha256; // lower-case hex
    double segundos = 0;
};

// A backup of one database through its server's service manager, streamed
// to this machine into a new file in a folder: the server's gbak writes it
// to the service's output ("stdout"), and the client reads it until the
// service ends. The file is kept only once complete and verified: the
// service ended without an error, and the file on the disk has the bytes
// received and, read back, their SHA-256. Any failure removes the file and
// raises Erro saying why; a stop request raises Interrupcao.
class CopiaSeguranca {
public:
    // The connection's settings and path of the database (Ligacao's).
    CopiaSeguranca(const ParametrosLigacao& parametros, const QString& path, const QString& pasta);

    // The longest the service may go without sending anything: after that
    // the backup fails. Each query asks the server to answer within a
    // second, so a stop request is seen within about that time.
    int PrazoSegundos = 15;
    // The run's request to stop; none: the backup runs to its end.
    const PedidoInterrupcao* Paragem = nullptr;

    CopiaGuardada Tirar();

private:
    ParametrosLigacao parametros_;
    QString path_;
    QString pasta_;
};
