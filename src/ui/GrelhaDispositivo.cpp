#include "ui/GrelhaDispositivo.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace {

// Rounding noise of the transform, far below a pixel.
constexpr qreal kFolga = 1e-6;

} // namespace

GrelhaDispositivo::GrelhaDispositivo(QPainter& pintor)
    : pintor_(pintor), paraDispositivo_(pintor.deviceTransform())
{
    espessura_ = std::max(1, qFloor(paraDispositivo_.m22() + kFolga));
    pintor_.save();
    // From here on the painter's coordinates are the device's pixels.
    pintor_.setWorldTransform(paraDispositivo_.inverted() * pintor_.worldTransform());
    pintor_.setRenderHint(QPainter::Antialiasing, false);
    pintor_.setPen(Qt::NoPen);
}

GrelhaDispositivo::~GrelhaDispositivo()
{
    pintor_.restore();
}

QRect GrelhaDispositivo::Dispositivo(const QRect& r) const
{
    const QRectF d = paraDispositivo_.mapRect(QRectF(r));
    const int esquerda = qCeil(d.left() - kFolga);
    const int topo = qCeil(d.top() - kFolga);
    const int direita = qFloor(d.right() + kFolga);
    const int baixo = qFloor(d.bottom() + kFolga);
    return QRect(esquerda, topo, std::max(0, direita - esquerda), std::max(0, baixo - topo));
}

void GrelhaDispositivo::PreencherDispositivo(const QRect& dispositivo, const QColor& cor)
{
    if (!dispositivo.isEmpty())
        pintor_.fillRect(dispositivo, cor);
}

void GrelhaDispositivo::Preencher(const QRect& r, const QColor& cor)
{
    PreencherDispositivo(Dispositivo(r), cor);
}

void GrelhaDispositivo::Moldura(const QRect& r, int camada, const QColor& cimaEsquerda, const QColor& baixoDireita)
{
    const int e = espessura_;
    const QRect d = Dispositivo(r).adjusted(camada * e, camada * e, -camada * e, -camada * e);
    if (d.isEmpty())
        return;
    PreencherDispositivo(QRect(d.left(), d.top(), d.width(), e), cimaEsquerda);
    PreencherDispositivo(QRect(d.left(), d.top(), e, d.height()), cimaEsquerda);
    PreencherDispositivo(QRect(d.left(), d.bottom() - e + 1, d.width(), e), baixoDireita);
    PreencherDispositivo(QRect(d.right() - e + 1, d.top(), e, d.height()), baixoDireita);
}

void GrelhaDispositivo::Pontilhado(const QRect& r, const QColor& cor)
{
    const int e = espessura_;
    const QRect d = Dispositivo(r);
    if (d.width() < e || d.height() < e)
        return;
    // Every other dot, counted from the top-left corner all the way round.
    for (int x = d.left(); x + e <= d.right() + 1; x += 2 * e) {
        PreencherDispositivo(QRect(x, d.top(), e, e), cor);
        PreencherDispositivo(QRect(x, d.bottom() - e + 1, e, e), cor);
    }
    for (int y = d.top() + 2 * e; y + e <= d.bottom() + 1 - e; y += 2 * e) {
        PreencherDispositivo(QRect(d.left(), y, e, e), cor);
        PreencherDispositivo(QRect(d.right() - e + 1, y, e, e), cor);
    }
}
