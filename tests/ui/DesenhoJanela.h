#pragma once

#include <QRect>
#include <QWidget>
#include <vector>

// The window's control table: where the design puts each control, and where
// its anchors take it when the window grows.
struct Disposicao {
    const char* controlo;
    QRect desenho;   // height 0: the control's natural height
    QRect alargada;  // 100 wider and 40 higher
};

inline const std::vector<Disposicao>& TabelaDesenho()
{
    static const std::vector<Disposicao> tabela = {
        {"bvlButtons", {8, 223, 636, 2}, {8, 263, 736, 2}},
        {"btnAplicar", {488, 231, 75, 25}, {588, 271, 75, 25}},
        {"btnFechar", {569, 231, 75, 25}, {669, 271, 75, 25}},
        {"dxiedtAnoIRS", {89, 8, 64, 0}, {89, 8, 64, 0}},
        {"dxiedtBaseDados", {153, 35, 121, 0}, {153, 35, 121, 0}},
        {"lblAnoIRS", {62, 12, 21, 13}, {62, 12, 21, 13}},
        // Its text is 76 pixels in Tahoma of 11: one more than the design
        // gives it, so it grows to the left and keeps its right edge.
        {"lblBaseDados", {7, 39, 76, 13}, {7, 39, 76, 13}},
        {"dbpnlEntidade", {280, 35, 364, 21}, {280, 35, 464, 21}},
        {"mLog", {8, 89, 636, 128}, {8, 89, 736, 168}},
        {"dxceBDAll", {89, 35, 58, 0}, {89, 35, 58, 0}},
        {"dxceOverride", {89, 62, 272, 0}, {89, 62, 272, 0}},
        {"edtDespacho", {159, 8, 485, 0}, {159, 8, 485, 0}},
    };
    return tabela;
}

inline QRect ComAltura(QRect r, const QWidget* w)
{
    if (r.height() == 0)
        r.setHeight(w->sizeHint().height());
    return r;
}
