#pragma once

#include <QByteArray>
#include <QString>

enum class LeituraFicheiro { Lido, AcessoNegado, Falhou };

// The whole file into `bytes`. AcessoNegado when the system refuses to open it
// for reading; Falhou when it is missing or cannot be read for another reason.
LeituraFicheiro LerFicheiroInteiro(const QString& caminho, QByteArray& bytes);
