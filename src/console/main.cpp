#include "platform/Consola.h"
#include "platform/DespejoMemoria.h"
#include "platform/LocaleUtf8.h"
#include "console/ExecucaoConsola.h"
#include "platform/SinaisTermino.h"
#include "db/TerminarProcesso.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    // Before any descriptor is opened: none takes the place of a standard
    // output the program was started without.
    PrepararSaidasConsola();
    // Then: a signal that comes while the rest starts up still ends the
    // program in its own order, with its message and report.
    const int sinais = InstalarSinaisTermino();
    ImpedirDespejosMemoria();
    int estado = 0;
    {
        QCoreApplication aplicacao(argc, argv);
        UsarCaracteresUtf8();
        estado = ExecutarConsola(QCoreApplication::arguments().mid(1), sinais);
    }
    TerminarProcesso(estado);
}
