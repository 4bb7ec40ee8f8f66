/*
 * Builds the JSON first in both cases: the HTML page is rendered from that same JSON, parsed back
 * into an object.
 */
#include "console/ConteudoRelatorio.h"

#include "relatorio/RelatorioHtml.h"

#include <QJsonDocument>

QByteArray ConteudoRelatorio(const QString& caminho, const RegistoExecucao& registo)
{
    const QByteArray json = RelatorioJson(registo);
    if (!RelatorioEmHtml(caminho))
        return json;
    return RelatorioHtml(QJsonDocument::fromJson(json).object());
}
