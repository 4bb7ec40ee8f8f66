#include "settings/Definicoes.h"

QByteArray DecodificarPassword(const QByteArray& texto, const QByteArray& chave)
{
    QByteArray resultado = texto;
    if (texto.isEmpty() || chave.isEmpty())
        return resultado;
    for (qsizetype i = 0; i < resultado.size(); ++i)
        resultado[i] = static_cast<char>(texto[i] ^ chave[i % chave.size()]);
    return resultado;
}
