#include "ui/BasesDadosSeletor.h"

#include "settings/Definicoes.h"

void CarregarBasesDados(ItensSeletor& seletor, Registo& registo)
{
    const QStringList bases = LerBasesDados(registo);
    seletor.descricoes = bases;
    seletor.valores = bases;
}
