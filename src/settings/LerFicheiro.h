#pragma once

#include <QByteArray>
#include <QString>

enum class LeituraFicheiro { Lido, AcessoNegado, NaoEFicheiro, Excessivo, Falhou };

// No settings file comes near this; a longer one is not read at all.
constexpr qsizetype kTamanhoMaximoFicheiro = 16 * 1024 * 1024;

// The whole file into `bytes`. Only a regular file is read (links followed),
// and nothing is opened in a way that could wait: NaoEFicheiro for a folder,
// a FIFO, a device or a loop of links; Excessivo past kTamanhoMaximoFicheiro;
// AcessoNegado when the system refuses to open it for reading; Falhou when it
// is missing or cannot be read for another reason.
LeituraFicheiro LerFicheiroInteiro(const QString& caminho, QByteArray& bytes);
