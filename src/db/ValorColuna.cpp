#include "db/ValorColuna.h"

#include "shell/Erro.h"
#include "shell/Windows1252.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cstring>

namespace {

int Tipo(const XSQLVAR& coluna)
{
    return coluna.sqltype & ~1;
}

template <typename T>
T Ler(const XSQLVAR& coluna)
{
    T valor;
    std::memcpy(&valor, coluna.sqldata, sizeof valor);
    return valor;
}

QString TextoData(ISC_DATE dias)
{
    // Firebird counts days from 17 November 1858.
    return QDate(1858, 11, 17).addDays(dias).toString(QStringLiteral("yyyy-MM-dd"));
}

QString TextoHora(ISC_TIME decimilesimos)
{
    const ISC_TIME segundos = decimilesimos / 10000;
    return QTime(0, 0).addSecs(static_cast<int>(segundos)).toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('.')
        + QStringLiteral("%1").arg(decimilesimos % 10000, 4, 10, QLatin1Char('0'));
}

} // namespace

bool ColunaNula(const XSQLVAR& coluna)
{
    return (coluna.sqltype & 1) && coluna.sqlind && *coluna.sqlind < 0;
}

bool ColunaDeTexto(const XSQLVAR& coluna)
{
    return Tipo(coluna) == SQL_TEXT || Tipo(coluna) == SQL_VARYING;
}

QByteArray BytesColuna(const XSQLVAR& coluna)
{
    if (Tipo(coluna) == SQL_VARYING) {
        // The length comes with the row; the buffer holds sqllen bytes.
        const int comprimento = std::min<int>(Ler<unsigned short>(coluna), coluna.sqllen);
        return QByteArray(coluna.sqldata + sizeof(unsigned short), comprimento);
    }
    return QByteArray(coluna.sqldata, coluna.sqllen);
}

QString TextoDecimal(qint64 valor, int escala)
{
    if (escala >= 0)
        return QString::number(valor) + QString(escala, QLatin1Char('0'));
    const int casas = -escala;
    const quint64 absoluto = valor < 0 ? 0 - static_cast<quint64>(valor) : static_cast<quint64>(valor);
    QString digitos = QString::number(absoluto).rightJustified(casas + 1, QLatin1Char('0'));
    digitos.insert(digitos.size() - casas, QLatin1Char('.'));
    return valor < 0 ? QLatin1Char('-') + digitos : digitos;
}

std::optional<qint64> InteiroColuna(const XSQLVAR& coluna)
{
    if (coluna.sqlscale != 0)
        return std::nullopt;
    switch (Tipo(coluna)) {
    case SQL_SHORT:
        return Ler<short>(coluna);
    case SQL_LONG:
        return Ler<ISC_LONG>(coluna);
    case SQL_INT64:
        return Ler<ISC_INT64>(coluna);
    default:
        return std::nullopt;
    }
}

QString TextoColuna(const XSQLVAR& coluna)
{
    switch (Tipo(coluna)) {
    case SQL_TEXT:
    case SQL_VARYING:
        return DeWindows1252(BytesColuna(coluna));
    case SQL_SHORT:
        return TextoDecimal(Ler<short>(coluna), coluna.sqlscale);
    case SQL_LONG:
        return TextoDecimal(Ler<ISC_LONG>(coluna), coluna.sqlscale);
    case SQL_INT64:
        return TextoDecimal(Ler<ISC_INT64>(coluna), coluna.sqlscale);
    case SQL_FLOAT:
        return QString::number(Ler<float>(coluna));
    case SQL_DOUBLE:
        return QString::number(Ler<double>(coluna), 'g', 15);
    case SQL_TYPE_DATE:
        return TextoData(Ler<ISC_DATE>(coluna));
    case SQL_TYPE_TIME:
        return TextoHora(Ler<ISC_TIME>(coluna));
    case SQL_TIMESTAMP: {
        const auto momento = Ler<ISC_TIMESTAMP>(coluna);
        return TextoData(momento.timestamp_date) + QLatin1Char(' ') + TextoHora(momento.timestamp_time);
    }
    default:
        throw Erro(QStringLiteral("A coluna %1 é de um tipo que não se lê como texto.")
                       .arg(QString::fromLatin1(coluna.aliasname,
                                                 std::clamp<int>(coluna.aliasname_length, 0, sizeof coluna.aliasname))));
    }
}
