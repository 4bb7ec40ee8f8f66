#include "payload/Conjunto.h"

QString IdentificadorConjunto()
{
    return QStringLiteral("2026011");
}

QString DespachoConjunto()
{
    return QStringLiteral("Despacho n.º 1179/2026, de 3 de fevereiro (Açores)");
}
