#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The report of a run as one page for people: the JSON report's content
// (the console's RelatorioJson, or what the window observed) rendered as a
// self-contained HTML document, UTF-8, with no script and no outside file
// or font, printable on A4. Every text is escaped, and marked
// as TextoVisivel marks outside text, so a company name can neither add
// markup nor reorder the line it stands on. The page is also well-formed
// XML, which is how the tests read it back.
QByteArray RelatorioHtml(const QJsonObject& relatorio);

// True when the report's file name asks for the page: it ends in ".html",
// in any case. Any other name gets the JSON report.
bool RelatorioEmHtml(const QString& caminho);
