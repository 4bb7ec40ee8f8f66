#include "ui/AjusteTexto.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>

QRect RetanguloParaOTexto(const QWidget& controlo, QRect desenho)
{
    const auto* rotulo = qobject_cast<const QLabel*>(&controlo);
    if (rotulo == nullptr && qobject_cast<const QCheckBox*>(&controlo) == nullptr)
        return desenho;
    // A label needs its text's advance; a check box its box, gap and text.
    const int precisa = rotulo != nullptr ? rotulo->fontMetrics().horizontalAdvance(rotulo->text())
                                          : controlo.sizeHint().width();
    if (precisa <= desenho.width())
        return desenho;
    if (rotulo != nullptr) {
        const int direita = desenho.right();
        desenho.setLeft(std::max(0, direita + 1 - precisa));
        desenho.setRight(std::max(direita, desenho.left() + precisa - 1));
    } else {
        desenho.setWidth(precisa);
    }
    return desenho;
}
