#include "ui/SeletorLista.h"

#include "ui/MetricasLinha.h"
#include "shell/TextoVisivel.h"

#include <QItemDelegate>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

// The list's rows as high as Windows makes them: one line of the font.
class DelegadoLinha : public QItemDelegate {
public:
    using QItemDelegate::QItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QSize tamanho = QItemDelegate::sizeHint(opcao, indice);
        tamanho.setHeight(MetricasWindows(opcao.font).Altura());
        return tamanho;
    }
};

} // namespace

SeletorLista::SeletorLista(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new DelegadoLinha(this));
    setEditable(false);
    setMaxVisibleItems(7);
    // Only the operator's choices (list, keys, wheel) arrive here; the index
    // set by code to follow the text does not.
    connect(this, &QComboBox::activated, this, &SeletorLista::Escolhido);
}

void SeletorLista::DefinirTexto(const QString& valor)
{
    if (valor == texto_)
        return;
    texto_ = valor;
    {
        const QSignalBlocker bloqueio(this);
        setCurrentIndex(IndiceDoTexto());
    }
    update();
    MostrarTextoInteiro();
    emit Alterado();
}

QString SeletorLista::TextoMostrado() const
{
    const int indice = IndiceDoTexto();
    return indice < 0 ? texto_ : itens_.descricoes.value(indice);
}

int SeletorLista::IndiceDoTexto() const
{
    return static_cast<int>(itens_.valores.indexOf(texto_));
}

void SeletorLista::Escolhido(int indice)
{
    if (indice >= 0 && indice < itens_.valores.size())
        DefinirTexto(itens_.valores.at(indice));
}

void SeletorLista::SincronizarLista()
{
    const QSignalBlocker bloqueio(this);
    clear();
    for (qsizetype i = 0; i < itens_.valores.size(); ++i) {
        // A path longer than the box's width is read whole here.
        const QString descricao = TextoVisivel(itens_.descricoes.value(i));
        addItem(descricao);
        setItemData(static_cast<int>(i), descricao, Qt::ToolTipRole);
        setItemData(static_cast<int>(i), descricao, Qt::AccessibleDescriptionRole);
    }
    setCurrentIndex(IndiceDoTexto());
    update();
    MostrarTextoInteiro();
}

void SeletorLista::MostrarTextoInteiro()
{
    const QString texto = TextoVisivel(TextoMostrado());
    setToolTip(texto);
    setAccessibleDescription(texto);
}

void SeletorLista::paintEvent(QPaintEvent*)
{
    QStylePainter pintor(this);
    pintor.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opcao;
    initStyleOption(&opcao);
    opcao.currentText = TextoVisivel(TextoMostrado());
    opcao.currentIcon = QIcon();
    pintor.drawComplexControl(QStyle::CC_ComboBox, opcao);
    pintor.drawControl(QStyle::CE_ComboBoxLabel, opcao);
}
