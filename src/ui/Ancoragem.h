#pragma once

#include <QFlags>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

enum class Ancora { Esquerda = 1, Topo = 2, Direita = 4, Baixo = 8 };
Q_DECLARE_FLAGS(Ancoras, Ancora)
Q_DECLARE_OPERATORS_FOR_FLAGS(Ancoras)

// Keeps each control's distance to the client edges it is anchored to: a
// control anchored on both opposite edges stretches, one anchored on the
// far edge only moves with it.
class Ancoragem {
public:
    explicit Ancoragem(QSize tamanhoDesenho) : tamanhoDesenho_(tamanhoDesenho) {}

    void Adicionar(QWidget* controlo, QRect retanguloDesenho, Ancoras ancoras);
    void Aplicar(QSize tamanhoAtual) const;

private:
    struct Item {
        QWidget* controlo;
        QRect desenho;
        Ancoras ancoras;
    };
    QSize tamanhoDesenho_;
    std::vector<Item> itens_;
};
