#pragma once

#include <QObject>

class QProxyStyle;
class QWidget;

// The editors' shared style (dxescGeral): a flat border and a flat
// drop-down button, drawn 3-D while the mouse is over the editor or while it
// has the focus. The focus changes no colour.
class EstiloEditores : public QObject {
    Q_OBJECT
public:
    explicit EstiloEditores(QObject* parent = nullptr);

    void Aplicar(QWidget* editor);

    // Whether the editor is drawn with the 3-D border now.
    static bool Quente(const QWidget* editor);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QProxyStyle* estilo_;
};
