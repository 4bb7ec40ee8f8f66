#include "ui/MetricasLinha.h"

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <QtEndian>
#include <QtMath>

namespace {

// Offsets in the OS/2 table, present in every version of it.
constexpr int kUsWinAscent = 74;
constexpr int kUsWinDescent = 76;

} // namespace

MetricasLinha MetricasWindows(const QFont& fonte)
{
    const QRawFont bruta = QRawFont::fromFont(fonte);
    const QByteArray os2 = bruta.isValid() ? bruta.fontTable("OS/2") : QByteArray();
    const qreal unidades = bruta.isValid() ? bruta.unitsPerEm() : 0;
    if (os2.size() >= kUsWinDescent + 2 && unidades > 0) {
        const qreal escala = bruta.pixelSize() / unidades;
        const auto* dados = reinterpret_cast<const uchar*>(os2.constData());
        const int ascendente = qRound(qFromBigEndian<quint16>(dados + kUsWinAscent) * escala);
        const int descendente = qRound(qFromBigEndian<quint16>(dados + kUsWinDescent) * escala);
        if (ascendente > 0)
            return {ascendente, descendente};
    }
    const QFontMetrics qt(fonte);
    return {qt.ascent(), qt.descent()};
}
