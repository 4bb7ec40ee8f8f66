/*
 * Turns the outcome of a database's backup into a JSON value: a backup taken is tested first, then
 * a failure, and a result with neither gives null.
 */
#include "console/CopiaSegurancaConsola.h"

#include <QJsonObject>

QJsonValue JsonCopiaSeguranca(const ResultadoAtualizacao& resultado)
{
    if (resultado.copia)
        return QJsonObject{
            {QStringLiteral("caminho"), resultado.copia->caminho},
            {QStringLiteral("bytes"), resultado.copia->bytes},
            {QStringLiteral("sha256"), resultado.copia->sha256},
            {QStringLiteral("segundos"), resultado.copia->segundos},
        };
    if (resultado.falhaCopia)
        return QJsonObject{{QStringLiteral("erro"), *resultado.falhaCopia}};
    return QJsonValue(QJsonValue::Null);
}
