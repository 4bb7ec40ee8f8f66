#pragma once

#include "console/RelatorioConsola.h"

#include <QByteArray>
#include <QString>

// The bytes of the report for that file name: the page for a name ending in
// ".html" (RelatorioEmHtml), the JSON report for any other.
QByteArray ConteudoRelatorio(const QString& caminho, const RegistoExecucao& registo);
