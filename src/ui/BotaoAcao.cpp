#include "ui/BotaoAcao.h"

#include <QAction>
#include <QPushButton>

void LigarBotaoAcao(QPushButton& botao, QAction& acao, std::function<void()> antes)
{
    auto copiar = [&botao, &acao] {
        botao.setText(acao.text());
        botao.setEnabled(acao.isEnabled());
    };
    copiar();
    QObject::connect(&acao, &QAction::changed, &botao, copiar);
    QObject::connect(&botao, &QPushButton::clicked, &acao, [&acao, antes = std::move(antes)] {
        if (antes)
            antes();
        acao.trigger();
    });
}
