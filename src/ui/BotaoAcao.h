#pragma once

#include <functional>

class QAction;
class QPushButton;

// The button takes its caption, its enabled state and its click from the
// action. `antes` runs just before the action would execute; the action
// executes only if it is then enabled.
void LigarBotaoAcao(QPushButton& botao, QAction& acao, std::function<void()> antes = {});
