#pragma once

#include "shell/Caixas.h"
#include "shell/RunLog.h"

#include <QList>
#include <QStringList>
#include <mutex>
#include <utility>

// One database's lines and boxes in a run. Kept while its block is not the
// one being written (another database's is), and written through once it
// is: the blocks come out whole and in the list's order however many turns
// run at once. A warning kept back answers as Esc would, since nobody can
// be asked yet. Every line is also kept for the database's record.
class DestinoTurno : public LinhasDeLog, public Caixas {
public:
    // `publicacao` is the run's lock on what it writes to `saida`.
    DestinoTurno(std::mutex& publicacao, const DestinoLog& saida) : publicacao_(publicacao), saida_(saida) {}

    void Adicionar(const QString& linha) override;
    void Limpar() override {}
    void MostrarErro(const QString& mensagem) override;
    void MostrarInformacao(const QString& mensagem) override;
    int MostrarAviso(const QString& mensagem, BotoesDialogo botoes) override;

    // Under the publication lock: what was kept goes out, and from now on
    // each line and box as it comes.
    void Abrir();
    // Under the publication lock.
    bool Aberto() const { return aberto_; }
    // Under the publication lock: the lines so far, which it keeps no more.
    QStringList TirarLinhas() { return std::exchange(linhas_, {}); }

private:
    enum class Tipo { Linha, Erro, Informacao, Aviso };
    struct Entrada {
        Tipo tipo;
        QString texto;
        BotoesDialogo botoes;
    };
    // Under the publication lock: now, or once the block opens.
    void Receber(const Entrada& entrada);
    // Under the publication lock.
    void Escrever(const Entrada& entrada);

    std::mutex& publicacao_;
    DestinoLog saida_;
    bool aberto_ = false;
    QList<Entrada> guardadas_;
    QStringList linhas_;
};
