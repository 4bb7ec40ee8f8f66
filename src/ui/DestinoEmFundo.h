#pragma once

#include "shell/Caixas.h"
#include "shell/RunLog.h"

#include <functional>
#include <memory>

class QObject;

// The lines and boxes of a run that works on another thread, shown on the
// thread of `contexto`: each line is queued there in order, and each box is
// queued behind them and shown there while the run waits for its answer, so
// a line logged before a box is in the pane when the box shows.
class DestinoEmFundo {
public:
    // `contexto`, `linhas` and `caixas` live on one thread and outlive the run.
    DestinoEmFundo(QObject& contexto, LinhasDeLog& linhas, Caixas& caixas);
    DestinoEmFundo(const DestinoEmFundo&) = delete;
    DestinoEmFundo& operator=(const DestinoEmFundo&) = delete;

    // For the run.
    const DestinoLog& Destino() const { return destino_; }

    // From `contexto`'s thread, when it will show no more boxes: a box the run
    // waits for answers Cancel, and so does every later one, unseen.
    void Abandonar();

private:
    class Linhas : public LinhasDeLog {
    public:
        Linhas(QObject& contexto, LinhasDeLog& linhas) : contexto_(contexto), linhas_(linhas) {}
        void Adicionar(const QString& linha) override;
        void Limpar() override;

    private:
        QObject& contexto_;
        LinhasDeLog& linhas_;
    };

    struct Espera;

    class CaixasEmEspera : public Caixas {
    public:
        CaixasEmEspera(QObject& contexto, Caixas& caixas);
        void MostrarErro(const QString& mensagem) override;
        void MostrarInformacao(const QString& mensagem) override;
        int MostrarAviso(const QString& mensagem, BotoesDialogo botoes) override;
        void Abandonar();

    private:
        int Mostrar(std::function<int(Caixas&)> caixa);

        QObject& contexto_;
        Caixas& caixas_;
        // Shared with the box queued, which may come after the run stopped waiting.
        std::shared_ptr<Espera> espera_;
    };

    Linhas linhas_;
    CaixasEmEspera caixas_;
    DestinoLog destino_;
};
