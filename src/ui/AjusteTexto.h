#pragma once

#include <QRect>

class QWidget;

// A label or check box whose text is wider than its place in the design
// (another system's font metrics, as under Wine) gets the width its text
// needs, so that none is cut short: a label keeps its right edge, beside
// the control it names, and grows to the left as far as the window's edge;
// a check box grows to the right. Other controls, and those whose text
// fits, keep the design's rectangle.
QRect RetanguloParaOTexto(const QWidget& controlo, QRect desenho);
