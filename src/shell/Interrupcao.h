#pragma once

#include <QString>
#include <atomic>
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

// The request to stop a run, which each front end owns and hands to its
// runs. Safe from any thread: atomic flags.
class PedidoInterrupcao {
public:
    PedidoInterrupcao() = default;
    // A part of a run that may also stop on its own: asked whenever the
    // run's request is.
    explicit PedidoInterrupcao(const PedidoInterrupcao* geral) noexcept : geral_(geral) {}

    void Pedir() noexcept { pedida_ = true; }
    bool Pedida() const noexcept { return pedida_ || (geral_ != nullptr && geral_->Pedida()); }

private:
    std::atomic<bool> pedida_{false};
    const PedidoInterrupcao* geral_ = nullptr;
};

// Whether a run without a request (nullptr) or with one was asked to stop.
inline bool InterrupcaoPedida(const PedidoInterrupcao* pedido) noexcept
{
    return pedido != nullptr && pedido->Pedida();
}
