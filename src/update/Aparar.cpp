#include "update/Aparar.h"

QString Aparar(QStringView texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio].unicode() < 33)
        ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() < 33)
        --fim;
    return texto.sliced(inicio, fim - inicio).toString();
}
