#pragma once

class QFont;

// A line of text as Windows lays it out for a font: the ascent and descent
// from the font's OS/2 table (usWinAscent, usWinDescent), scaled to its
// pixel size and rounded as GDI does. Where the font has no such table,
// Qt's own metrics.
struct MetricasLinha {
    int ascendente = 0;
    int descendente = 0;

    int Altura() const { return ascendente + descendente; }
};

MetricasLinha MetricasWindows(const QFont& fonte);
