#pragma once

#include <QPointer>
#include <QProxyStyle>

class QPushButton;

// What the window's controls share: receiving the focus changes no colour.
// The focus is shown by the dotted rectangle alone, and only `padrao`, the
// window's default button, is drawn as the default, wherever the focus is.
class EstiloFoco : public QProxyStyle {
public:
    explicit EstiloFoco(QPushButton* padrao = nullptr);

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* pintor,
                       const QWidget* w) const override;
    void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                     const QWidget* w) const override;

private:
    QPointer<QPushButton> padrao_;
};
