#pragma once

#include <QByteArray>
#include <QString>
#include <ibase.h>
#include <optional>

// Reading one fetched column of the client's descriptor.
bool ColunaNula(const XSQLVAR& coluna);
bool ColunaDeTexto(const XSQLVAR& coluna);
QByteArray BytesColuna(const XSQLVAR& coluna); // text types
QString TextoColuna(const XSQLVAR& coluna);
// Nothing when the column is not of an integer type.
std::optional<qint64> InteiroColuna(const XSQLVAR& coluna);

// 8079 at scale -2 -> "80.79".
QString TextoDecimal(qint64 valor, int escala);
