#include "ui/EstiloFoco.h"

#include "ui/GrelhaDispositivo.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

EstiloFoco::EstiloFoco(QPushButton* padrao) : QProxyStyle(QApplication::style()->name()), padrao_(padrao) {}

void EstiloFoco::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* pintor,
                               const QWidget* w) const
{
    switch (elemento) {
    case PE_FrameFocusRect: {
        // As the platform's styles do: only once the keyboard has moved it.
        if (!(opcao->state & State_KeyboardFocusChange))
            return;
        GrelhaDispositivo grelha(*pintor);
        grelha.Pontilhado(opcao->rect, opcao->palette.color(QPalette::WindowText));
        return;
    }
    case PE_PanelButtonCommand:
        if (const auto* botao = qstyleoption_cast<const QStyleOptionButton*>(opcao)) {
            QStyleOptionButton semFoco = *botao;
            semFoco.state &= ~State_HasFocus;
            QProxyStyle::drawPrimitive(elemento, &semFoco, pintor, w);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(elemento, opcao, pintor, w);
}

void EstiloFoco::drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                             const QWidget* w) const
{
    const auto* botao = qstyleoption_cast<const QStyleOptionButton*>(opcao);
    if (elemento != CE_PushButton || botao == nullptr) {
        QProxyStyle::drawControl(elemento, opcao, pintor, w);
        return;
    }
    // Qt makes a button that takes the focus the default while it has it.
    QStyleOptionButton copia = *botao;
    copia.features.setFlag(QStyleOptionButton::DefaultButton, padrao_ != nullptr && w == padrao_);
    QProxyStyle::drawControl(elemento, &copia, pintor, w);
    // Some styles show a button's focus by its colours alone, taken away above.
    if (copia.state & State_HasFocus) {
        QStyleOptionFocusRect foco;
        foco.QStyleOption::operator=(copia);
        foco.rect = subElementRect(SE_PushButtonFocusRect, &copia, w);
        proxy()->drawPrimitive(PE_FrameFocusRect, &foco, pintor, w);
    }
}
