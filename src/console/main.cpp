#include "DespejoMemoria.h"
#include "ExecucaoConsola.h"
#include "SinaisTermino.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    ImpedirDespejosMemoria();
    QCoreApplication aplicacao(argc, argv);
    const int sinais = InstalarSinaisTermino();
    return ExecutarConsola(QCoreApplication::arguments().mid(1), sinais);
}
