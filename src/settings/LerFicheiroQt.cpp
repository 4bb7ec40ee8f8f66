#include "LerFicheiro.h"

#include <QFile>

// Where the system's error codes are not at hand, a file that exists but will
// not open counts as refused.
LeituraFicheiro LerFicheiroInteiro(const QString& caminho, QByteArray& bytes)
{
    bytes.clear();
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly))
        return ficheiro.exists() ? LeituraFicheiro::AcessoNegado : LeituraFicheiro::Falhou;
    bytes = ficheiro.readAll();
    if (ficheiro.error() != QFileDevice::NoError) {
        bytes.clear();
        return LeituraFicheiro::Falhou;
    }
    return LeituraFicheiro::Lido;
}
