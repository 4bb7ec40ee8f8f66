#pragma once

#include <QColor>
#include <QRect>
#include <QTransform>

class QPainter;

// Draws in whole device pixels on a control's painter, at any device-pixel
// ratio. A control whose edge falls inside a device pixel owns only the
// pixels wholly inside it; an edge drawn there stays whole, never half
// cut off by the control's clip or shared with a neighbour.
class GrelhaDispositivo {
public:
    explicit GrelhaDispositivo(QPainter& pintor);
    ~GrelhaDispositivo();
    GrelhaDispositivo(const GrelhaDispositivo&) = delete;
    GrelhaDispositivo& operator=(const GrelhaDispositivo&) = delete;

    // The device pixels wholly inside r, given in the control's coordinates.
    QRect Dispositivo(const QRect& r) const;
    // A one-pixel line's thickness in device pixels: whole, at least one.
    int Espessura() const { return espessura_; }

    void Preencher(const QRect& r, const QColor& cor);
    // One ring of lines along r's edges, `camada` lines in from the outside:
    // the top and left in one colour, then the bottom and right in the other.
    void Moldura(const QRect& r, int camada, const QColor& cimaEsquerda, const QColor& baixoDireita);
    // The dotted rectangle that marks the focus.
    void Pontilhado(const QRect& r, const QColor& cor);

private:
    void PreencherDispositivo(const QRect& dispositivo, const QColor& cor);

    QPainter& pintor_;
    QTransform paraDispositivo_;
    int espessura_;
};
