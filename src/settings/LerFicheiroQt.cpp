#include "settings/LerFicheiro.h"

#include <QFile>
#include <QFileInfo>

// Where the system's error codes are not at hand, a file that exists but will
// not open counts as refused.
LeituraFicheiro LerFicheiroInteiro(const QString& caminho, QByteArray& bytes)
{
    bytes.clear();
    const QFileInfo informacao(caminho);
    if (!informacao.exists())
        return LeituraFicheiro::Falhou;
    if (!informacao.isFile())
        return LeituraFicheiro::NaoEFicheiro;
    if (informacao.size() > kTamanhoMaximoFicheiro)
        return LeituraFicheiro::Excessivo;
    // Unbuffered: the file may hold the password, and the device's own buffer
    // would keep a copy of it.
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return LeituraFicheiro::AcessoNegado;
    bytes = ficheiro.read(kTamanhoMaximoFicheiro + 1);
    if (ficheiro.error() != QFileDevice::NoError) {
        bytes.clear();
        return LeituraFicheiro::Falhou;
    }
    if (bytes.size() > kTamanhoMaximoFicheiro) {
        bytes.clear();
        return LeituraFicheiro::Excessivo;
    }
    return LeituraFicheiro::Lido;
}
