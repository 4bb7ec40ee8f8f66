#pragma once

#include "shell/Caixas.h"

#include <QMessageBox>

// The real boxes: Qt message boxes, application-modal, with the arrow cursor
// while they wait.
class CaixasQt : public Caixas {
public:
    void MostrarErro(const QString& mensagem) override;
    void MostrarInformacao(const QString& mensagem) override;
    int MostrarAviso(const QString& mensagem, BotoesDialogo botoes) override;
};

// A box with OK only, application-modal, the message as plain text, the
// arrow cursor while it waits; nothing once the program is ending.
void MostrarCaixaOk(QMessageBox::Icon icone, const QString& titulo, const QString& mensagem);

// Every box of the program that waits for the operator closes, unanswered
// (the warning answers Cancel), as when the end of the program is asked for.
void FecharCaixasAbertas();
