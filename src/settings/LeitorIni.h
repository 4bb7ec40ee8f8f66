#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// A plain settings file: "[section]" lines, "name=value" lines, comments
// starting with ";" or "#". Values keep every character between the blanks
// around them; a value in double quotes keeps its blanks too. Names are keyed
// as "section/name", case-folded. Raises FormatoInvalido at a line that is
// none of these.
QHash<QString, QString> LerIni(const QByteArray& bytes);
