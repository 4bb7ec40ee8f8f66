#include "shell/Windows1252.h"

#include <array>

namespace {

// 0x80..0x9F; 0 marks the five codes that Windows-1252 leaves undefined,
// which map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t Unicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F && kAltos[byte - 0x80] != 0)
        return kAltos[byte - 0x80];
    return byte;
}

char Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kAltos.size(); ++i) {
        const char16_t mapeado = kAltos[i] != 0 ? kAltos[i] : static_cast<char16_t>(0x80 + i);
        if (mapeado == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray ParaWindows1252(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate())
            ++i;
        if (c.isSurrogate())
            bytes.append('?');
        else
            bytes.append(Byte(c.unicode()));
    }
    return bytes;
}

QString DeWindows1252(const QByteArray& bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (const char b : bytes)
        texto.append(QChar(Unicode(static_cast<unsigned char>(b))));
    return texto;
}
