#pragma once

#include "Caixas.h"

// The real boxes: Qt message boxes, application-modal, with the arrow cursor
// while they wait.
class CaixasQt : public Caixas {
public:
    void Erro(const QString& mensagem) override;
    void Informacao(const QString& mensagem) override;
    int Aviso(const QString& mensagem, BotoesDialogo botoes) override;
};

// The application title that captions are built from.
QString TituloAplicacao();
