#include "relatorio/PalavrasResultado.h"

QString ResultadoEmPalavras(const QString& resultado)
{
    if (resultado == QStringLiteral("ja_instalada"))
        return QString::fromUtf8("já instalada");
    if (resultado == QStringLiteral("seria_atualizada"))
        return QStringLiteral("seria atualizada");
    if (resultado == QStringLiteral("falharia"))
        return QString::fromUtf8("não seria atualizada");
    return resultado;
}
