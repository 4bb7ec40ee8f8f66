#include "ui/Ancoragem.h"

#include <QWidget>

namespace {

// One axis: start and length at the design size, moved or stretched by the
// change of the client's length.
void Eixo(int& inicio, int& comprimento, bool ancoraInicio, bool ancoraFim, int diferenca)
{
    if (ancoraInicio && ancoraFim)
        comprimento += diferenca;
    else if (ancoraFim)
        inicio += diferenca;
}

QRect Retangulo(QRect desenho, Ancoras ancoras, QSize tamanhoDesenho, QSize tamanhoAtual)
{
    int x = desenho.x(), largura = desenho.width();
    int y = desenho.y(), altura = desenho.height();
    Eixo(x, largura, ancoras.testFlag(Ancora::Esquerda), ancoras.testFlag(Ancora::Direita),
         tamanhoAtual.width() - tamanhoDesenho.width());
    Eixo(y, altura, ancoras.testFlag(Ancora::Topo), ancoras.testFlag(Ancora::Baixo),
         tamanhoAtual.height() - tamanhoDesenho.height());
    return QRect(x, y, qMax(0, largura), qMax(0, altura));
}

} // namespace

void Ancoragem::Adicionar(QWidget* controlo, QRect retanguloDesenho, Ancoras ancoras)
{
    itens_.push_back({controlo, retanguloDesenho, ancoras});
    controlo->setGeometry(retanguloDesenho);
}

void Ancoragem::Aplicar(QSize tamanhoAtual) const
{
    for (const Item& item : itens_)
        item.controlo->setGeometry(Retangulo(item.desenho, item.ancoras, tamanhoDesenho_, tamanhoAtual));
}
