#pragma once

#include <QString>
#include <QStringList>

// What the real window gives for one press of "Aplicar" with the settings
// in place: its log and its boxes, each box as the console prints it.
struct AplicarNaJanela {
    QStringList log;
    QString caixas;
};

// `definicoes`: the tool's settings file the window reads; empty: the
// console's.
AplicarNaJanela AplicarComJanela(int caixasEsperadas, const QString& definicoes = {});
