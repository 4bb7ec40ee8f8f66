#pragma once

#include <QString>
#include <QWidget>

// The caption panel: one line, left-aligned and vertically centred, inside
// a 1-pixel lowered bevel, cut off at the bevel's inner edge; the whole
// caption is its tooltip and its accessible name. Takes neither focus nor
// input.
class PainelLegenda : public QWidget {
    Q_OBJECT
public:
    explicit PainelLegenda(QWidget* parent = nullptr);

    const QString& Legenda() const { return legenda_; }
    void DefinirLegenda(const QString& legenda);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString legenda_;
};
