#include "ChavesProduto.h"
#include "Definicoes.h"
#include "Registo.h"

QString LerCaminhoBD(Registo& registo)
{
    if (!registo.AbrirChave(kChaveBaseDados))
        return {};
    return registo.LerTexto(QStringLiteral("Caminho"));
}

// Each path stays as written, blanks included: it is the server's to read.
void CarregarBasesDados(ItensSeletor& seletor, Registo& registo)
{
    const QString caminho = LerCaminhoBD(registo);
    seletor.descricoes.clear();
    seletor.indicesImagem.clear();
    seletor.valores.clear();
    const QStringList bases = caminho.split(u';', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < bases.size(); ++i) {
        seletor.descricoes.append(bases[i]);
        seletor.indicesImagem.append(QString::number(i));
        seletor.valores.append(bases[i]);
    }
}
