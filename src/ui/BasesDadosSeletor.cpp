#include "BasesDadosSeletor.h"

#include "Definicoes.h"

void CarregarBasesDados(ItensSeletor& seletor, Registo& registo)
{
    const QStringList bases = LerBasesDados(registo);
    seletor.descricoes = bases;
    seletor.valores = bases;
}
