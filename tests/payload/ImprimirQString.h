#pragma once

#include <QString>
#include <ostream>

// Failed comparisons show the text, not its bytes.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }
