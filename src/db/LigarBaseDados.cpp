#include "LigarBaseDados.h"

#include "Ligacao.h"

void LigarBaseDados(Ligacao& ligacao, const QString& path)
{
    if (ligacao.Path() != path && ligacao.Aberta())
        ligacao.Fechar();
    if (!ligacao.Aberta()) {
        ligacao.DefinirPath(path);
        ligacao.Abrir();
    }
}
