#pragma once

#include "shell/Caixas.h"
#include "shell/RunLog.h"

#include <QList>
#include <QString>

// One database's lines and boxes, kept while a worker updates it and written
// out later as one block, in the order they came. A warning answers as the
// console's would with no question to ask (CaixasConsola).
class BlocoConsola : public LinhasDeLog, public Caixas {
public:
    void Adicionar(const QString& linha) override;
    void Limpar() override {}
    void MostrarErro(const QString& mensagem) override;
    void MostrarInformacao(const QString& mensagem) override;
    int MostrarAviso(const QString& mensagem, BotoesDialogo botoes) override;

    // To the console's lines and boxes; a warning's answer there is not asked for.
    void Escrever(LinhasDeLog& linhas, Caixas& caixas) const;

private:
    enum class Tipo { Linha, Erro, Informacao, Aviso };
    struct Entrada {
        Tipo tipo;
        QString texto;
        BotoesDialogo botoes;
    };
    QList<Entrada> entradas_;
};
