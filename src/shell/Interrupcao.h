#pragma once

#include <QString>
#include <utility>

// The end of the program asked for during an update run (a termination
// signal): the run stops after the statement in progress, rolls back the
// database's open work, logs it and raises Interrupcao. It is no
// std::exception on purpose: no handler of a database's turn may take it
// for that database's failure and go on.
class Interrupcao {
public:
    explicit Interrupcao(QString mensagem) : mensagem_(std::move(mensagem)) {}
    const QString& mensagem() const noexcept { return mensagem_; }

private:
    QString mensagem_;
};

// The exit status of a program whose run was interrupted.
inline constexpr int kSaidaInterrompida = 3;

// Safe from any thread: the request is one atomic flag.
void PedirInterrupcao();
bool InterrupcaoPedida();
void CancelarInterrupcao(); // for tests that run more than once
