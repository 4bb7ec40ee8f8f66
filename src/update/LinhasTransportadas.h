#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The rows the carried script writes, as they are compared with a
// database's: each value by position, "=" and the normalised text, or "N"
// for NULL; nothing where the server fills it in (a generator,
// CURRENT_DATE).
using ValorTransportado = std::optional<QString>;
using LinhaTransportada = QList<ValorTransportado>;

// NULL, as a compared value.
QString ValorNulo();

// A value read or written, as it is compared: a number by its value
// (966.00 and 966.0 agree), a text without its trailing blanks (CHAR
// pads), NULL as NULL, never as ''.
QString Comparavel(const std::optional<QString>& valor);

// The items of a VALUES or parameter list, cut at the commas outside
// quotes and parentheses.
QStringList Itens(QStringView lista);

// The rows that the script's INSERTs give one table, by position.
QList<LinhaTransportada> LinhasTransportadas(const QStringList& linhasScript, const QString& tabela);

// Each row as one text of its compared positions, sorted: equal lists are
// equal sets of rows, repeated rows counted.
QStringList Chaves(const QList<LinhaTransportada>& linhas);
