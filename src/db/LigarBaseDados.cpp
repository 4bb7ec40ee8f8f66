#include "db/LigarBaseDados.h"

#include "db/Ligacao.h"

#include <exception>

void LigarBaseDados(Ligacao& ligacao, const QString& path)
{
    if (ligacao.Path() != path && ligacao.Aberta())
        ligacao.Fechar();
    if (ligacao.Aberta() && !ligacao.Viva()) {
        try {
            ligacao.Fechar();
        } catch (const std::exception&) {
            // A dropped connection can't detach cleanly; it ends closed,
            // and opening it again is what tells whether the server is back.
        }
    }
    if (!ligacao.Aberta()) {
        ligacao.DefinirPath(path);
        ligacao.Abrir();
    }
}
