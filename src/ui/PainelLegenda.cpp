#include "ui/PainelLegenda.h"

#include "ui/GrelhaDispositivo.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

// To an accessibility client the panel is a label whose name is the caption.
class AcessivelPainel : public QAccessibleWidget {
public:
    explicit AcessivelPainel(PainelLegenda* painel) : QAccessibleWidget(painel, QAccessible::StaticText) {}

    QString text(QAccessible::Text tipo) const override
    {
        if (tipo == QAccessible::Name)
            return static_cast<const PainelLegenda*>(widget())->Legenda();
        return QAccessibleWidget::text(tipo);
    }
};

QAccessibleInterface* CriarAcessivel(const QString&, QObject* objeto)
{
    if (auto* painel = qobject_cast<PainelLegenda*>(objeto))
        return new AcessivelPainel(painel);
    return nullptr;
}

} // namespace

PainelLegenda::PainelLegenda(QWidget* parent) : QWidget(parent)
{
    static const bool fabricaInstalada = (QAccessible::installFactory(CriarAcessivel), true);
    Q_UNUSED(fabricaInstalada);
    // No focus, and the mouse only for the tooltip: clicks go to the window.
    setFocusPolicy(Qt::NoFocus);
}

void PainelLegenda::DefinirLegenda(const QString& legenda)
{
    if (legenda == legenda_)
        return;
    legenda_ = legenda;
    // The caption is cut at the bevel: the whole of it is here.
    setToolTip(legenda_);
    update();
    QAccessibleEvent evento(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&evento);
}
void PainelLegenda::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    const QRect r = rect();
    {
        GrelhaDispositivo grelha(pintor);
        grelha.Moldura(r, 0, palette().color(QPalette::Dark), palette().color(QPalette::Light));
    }

    const QRect interior = r.adjusted(1, 1, -1, -1);
    pintor.setClipRect(interior);
    pintor.setPen(palette().color(QPalette::WindowText));
    pintor.drawText(interior, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, legenda_);
}
