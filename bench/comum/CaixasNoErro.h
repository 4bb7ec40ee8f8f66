#pragma once

#include "shell/Caixas.h"

#include <cstdio>

// Boxes for a benchmark without a window: errors and warnings go to stderr,
// every warning is answered OK.
class CaixasNoErro : public Caixas {
public:
    void MostrarErro(const QString& m) override { std::fprintf(stderr, "erro: %s\n", qPrintable(m)); }
    void MostrarInformacao(const QString&) override {}
    int MostrarAviso(const QString& m, BotoesDialogo) override
    {
        std::fprintf(stderr, "aviso: %s\n", qPrintable(m));
        return mrOk;
    }
};
