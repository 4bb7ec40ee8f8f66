#include "ui/EstiloEditores.h"

#include "ui/EstiloFoco.h"
#include "ui/GrelhaDispositivo.h"
#include "ui/MetricasLinha.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace {

const char* const kPropriedadeQuente = "dxescQuente";
constexpr int kLarguraBorda = 2;
constexpr int kLarguraBotao = 15;
constexpr int kLadoIndicador = 13;

// Flat: one line in the shadow colour. 3-D: the sunken border of two
// lines, shadow and dark shadow above and left, highlight and light below
// and right.
void DesenharBorda(QPainter* pintor, const QRect& r, const QPalette& paleta, bool quente)
{
    GrelhaDispositivo grelha(*pintor);
    if (!quente) {
        grelha.Moldura(r, 0, paleta.color(QPalette::Dark), paleta.color(QPalette::Dark));
        return;
    }
    grelha.Moldura(r, 0, paleta.color(QPalette::Dark), paleta.color(QPalette::Light));
    grelha.Moldura(r, 1, paleta.color(QPalette::Shadow), paleta.color(QPalette::Midlight));
}

// The drop-down button's raised (or pressed) border of two lines.
void DesenharBotao(QPainter* pintor, const QRect& r, const QPalette& paleta, bool premido)
{
    GrelhaDispositivo grelha(*pintor);
    grelha.Preencher(r, paleta.color(QPalette::Button));
    if (premido) {
        grelha.Moldura(r, 0, paleta.color(QPalette::Shadow), paleta.color(QPalette::Light));
        grelha.Moldura(r, 1, paleta.color(QPalette::Dark), paleta.color(QPalette::Button));
    } else {
        grelha.Moldura(r, 0, paleta.color(QPalette::Light), paleta.color(QPalette::Shadow));
        grelha.Moldura(r, 1, paleta.color(QPalette::Button), paleta.color(QPalette::Dark));
    }
}

void Preencher(QPainter* pintor, const QRect& r, const QColor& cor)
{
    GrelhaDispositivo grelha(*pintor);
    grelha.Preencher(r, cor);
}

class EstiloPlano : public EstiloFoco {
public:

    int pixelMetric(PixelMetric metrica, const QStyleOption* opcao, const QWidget* w) const override
    {
        switch (metrica) {
        case PM_DefaultFrameWidth:
            return kLarguraBorda;
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return kLadoIndicador;
        default:
            return EstiloFoco::pixelMetric(metrica, opcao, w);
        }
    }

    int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* w, QStyleHintReturn* r) const override
    {
        // A list under the box, as on Windows, so the row limit holds.
        if (dica == SH_ComboBox_Popup)
            return 0;
        return EstiloFoco::styleHint(dica, opcao, w, r);
    }

    QSize sizeFromContents(ContentsType tipo, const QStyleOption* opcao, const QSize& conteudo,
                           const QWidget* w) const override
    {
        QSize tamanho = EstiloFoco::sizeFromContents(tipo, opcao, conteudo, w);
        if (tipo == CT_LineEdit || tipo == CT_ComboBox || tipo == CT_CheckBox)
            tamanho.setHeight(MetricasWindows(w != nullptr ? w->font() : QFont()).Altura() + 4 * kLarguraBorda);
        return tamanho;
    }

    QRect subControlRect(ComplexControl controlo, const QStyleOptionComplex* opcao, SubControl parte,
                         const QWidget* w) const override
    {
        if (controlo != CC_ComboBox)
            return EstiloFoco::subControlRect(controlo, opcao, parte, w);
        const QRect interior = opcao->rect.adjusted(kLarguraBorda, kLarguraBorda, -kLarguraBorda, -kLarguraBorda);
        switch (parte) {
        case SC_ComboBoxFrame:
            return opcao->rect;
        case SC_ComboBoxArrow:
            return QRect(interior.right() - kLarguraBotao + 1, interior.top(), kLarguraBotao, interior.height());
        case SC_ComboBoxEditField:
            return interior.adjusted(1, 0, -kLarguraBotao, 0);
        default:
            return EstiloFoco::subControlRect(controlo, opcao, parte, w);
        }
    }

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcao, QPainter* pintor,
                       const QWidget* w) const override
    {
        switch (elemento) {
        case PE_PanelLineEdit:
            Preencher(pintor, opcao->rect, opcao->palette.color(QPalette::Base));
            if (const auto* quadro = qstyleoption_cast<const QStyleOptionFrame*>(opcao); quadro && quadro->lineWidth > 0)
                DesenharBorda(pintor, opcao->rect, opcao->palette, EstiloEditores::Quente(w));
            return;
        case PE_FrameLineEdit:
            DesenharBorda(pintor, opcao->rect, opcao->palette, EstiloEditores::Quente(w));
            return;
        case PE_IndicatorCheckBox:
            DesenharCaixaVerificacao(opcao, pintor, EstiloEditores::Quente(w));
            return;
        default:
            EstiloFoco::drawPrimitive(elemento, opcao, pintor, w);
        }
    }

    void drawComplexControl(ComplexControl controlo, const QStyleOptionComplex* opcao, QPainter* pintor,
                            const QWidget* w) const override
    {
        const auto* caixa = qstyleoption_cast<const QStyleOptionComboBox*>(opcao);
        if (controlo != CC_ComboBox || caixa == nullptr) {
            EstiloFoco::drawComplexControl(controlo, opcao, pintor, w);
            return;
        }
        const bool quente = EstiloEditores::Quente(w);
        Preencher(pintor, caixa->rect, caixa->palette.color(QPalette::Base));
        DesenharBorda(pintor, caixa->rect, caixa->palette, quente);

        const QRect botao = subControlRect(CC_ComboBox, caixa, SC_ComboBoxArrow, w);
        const bool premido = (caixa->activeSubControls & SC_ComboBoxArrow) && (caixa->state & State_Sunken);
        if (quente)
            DesenharBotao(pintor, botao, caixa->palette, premido);
        else
            Preencher(pintor, botao, caixa->palette.color(QPalette::Button));
        QStyleOption seta = *caixa;
        seta.rect = botao.adjusted(3, 3, -3, -3).translated(premido ? 1 : 0, premido ? 1 : 0);
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &seta, pintor, w);
    }

    void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                     const QWidget* w) const override
    {
        const auto* caixa = qstyleoption_cast<const QStyleOptionComboBox*>(opcao);
        if (elemento != CE_ComboBoxLabel || caixa == nullptr) {
            EstiloFoco::drawControl(elemento, opcao, pintor, w);
            return;
        }
        const QRect campo = subControlRect(CC_ComboBox, caixa, SC_ComboBoxEditField, w);
        pintor->save();
        pintor->setClipRect(campo);
        pintor->setPen(caixa->palette.color(QPalette::Text));
        pintor->drawText(campo, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caixa->currentText);
        pintor->restore();
    }

private:
    static void DesenharCaixaVerificacao(const QStyleOption* opcao, QPainter* pintor, bool quente)
    {
        const QRect r(opcao->rect.topLeft(), QSize(kLadoIndicador, kLadoIndicador));
        const bool ativa = opcao->state & State_Enabled;
        Preencher(pintor, r, opcao->palette.color(ativa && !(opcao->state & State_Sunken) ? QPalette::Base : QPalette::Button));
        DesenharBorda(pintor, r, opcao->palette, quente);
        if (!(opcao->state & State_On))
            return;
        pintor->save();
        pintor->setPen(QPen(opcao->palette.color(QPalette::Text), 2));
        const QPoint origem = r.topLeft();
        const QPoint marca[] = {origem + QPoint(3, 6), origem + QPoint(5, 8), origem + QPoint(9, 4)};
        pintor->drawPolyline(marca, 3);
        pintor->restore();
    }
};

} // namespace

EstiloEditores::EstiloEditores(QObject* parent)
    : QObject(parent), estilo_(new EstiloPlano)
{
    estilo_->setParent(this);
}

void EstiloEditores::Aplicar(QWidget* editor)
{
    editor->setProperty(kPropriedadeQuente, false);
    editor->setStyle(estilo_);
    editor->installEventFilter(this);
}

bool EstiloEditores::Quente(const QWidget* editor)
{
    return editor != nullptr && editor->property(kPropriedadeQuente).toBool();
}

bool EstiloEditores::eventFilter(QObject* alvo, QEvent* evento)
{
    auto* editor = qobject_cast<QWidget*>(alvo);
    if (editor == nullptr)
        return false;
    bool quente = Quente(editor);
    switch (evento->type()) {
    case QEvent::Enter:
    case QEvent::FocusIn:
        quente = true;
        break;
    case QEvent::Leave:
        quente = editor->hasFocus();
        break;
    case QEvent::FocusOut:
        quente = editor->underMouse();
        break;
    default:
        return false;
    }
    if (quente != Quente(editor)) {
        editor->setProperty(kPropriedadeQuente, quente);
        editor->update();
    }
    return false;
}
