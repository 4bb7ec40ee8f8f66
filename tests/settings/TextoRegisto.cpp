#include "TextoRegisto.h"

QByteArray Reg(const QString& corpo)
{
    QString texto = QStringLiteral("Windows Registry Editor Version 5.00\n\n") + corpo;
    return texto.replace(u'\n', QStringLiteral("\r\n")).toUtf8();
}

QByteArray Utf16LE(const QString& texto)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : texto) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}
