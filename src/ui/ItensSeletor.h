#pragma once

#include <QStringList>

// The items of a drop-down list selector, as two parallel lists.
struct ItensSeletor {
    QStringList descricoes;
    QStringList valores;
};
