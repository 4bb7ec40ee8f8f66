#pragma once

#include <QString>
#include <QStringList>

// The statements of a text, terminator ";". Quotes, comments and
// parentheses never end a statement; after AS, DECLARE items and a
// BEGIN ... END body (with nested BEGIN, CASE and END) stay in it. Each
// statement comes without its terminator and with its comments, trimmed
// below code 33; empty ones are dropped.
// A "--" comment runs to the end of its line and is kept like a block
// comment.
QStringList DividirInstrucoes(const QString& texto);
