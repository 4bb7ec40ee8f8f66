#include "PainelLegenda.h"

#include <QPainter>

PainelLegenda::PainelLegenda(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PainelLegenda::DefinirLegenda(const QString& legenda)
{
    legenda_ = legenda;
    update();
}

void PainelLegenda::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    const QRect r = rect();
    pintor.setPen(palette().color(QPalette::Dark));
    pintor.drawLine(r.topLeft(), r.topRight());
    pintor.drawLine(r.topLeft(), r.bottomLeft());
    pintor.setPen(palette().color(QPalette::Light));
    pintor.drawLine(r.bottomLeft(), r.bottomRight());
    pintor.drawLine(r.topRight(), r.bottomRight());

    const QRect interior = r.adjusted(1, 1, -1, -1);
    pintor.setClipRect(interior);
    pintor.setPen(palette().color(QPalette::WindowText));
    pintor.drawText(interior, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, legenda_);
}
