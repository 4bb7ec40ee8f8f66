#pragma once

#include <QStringList>

// The items of a drop-down list selector, as three parallel lists.
struct ItensSeletor {
    QStringList descricoes;
    QStringList indicesImagem; // decimal text
    QStringList valores;
};
