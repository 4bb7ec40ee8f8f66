#pragma once

#include "update/PedidoAtualizacao.h"

#include <QString>
#include <QStringList>
#include <optional>

// The window's choice when "Aplicar" is pressed.
struct EscolhaAplicar {
    QStringList valores;    // the selector's databases
    QStringList descricoes; // as the selector lists them
    qsizetype indice = -1;  // the item the selector shows; -1 when none is current
    QString texto;          // the selector's text
    bool todas = false;     // dxceBDAll
    bool sobrepor = false;  // dxceOverride
};

class Caixas;

// What "Aplicar" asks of the update run, the overwrite question answered
// first in the boxes: none when it was not confirmed.
std::optional<PedidoAtualizacao> PedidoDeAplicar(const EscolhaAplicar& escolha, Caixas& caixas);
