#pragma once

#include "shell/Caixas.h"
#include "shell/RunLog.h"

#include <QString>
#include <QStringList>
#include <functional>

// A line on standard output or standard error, encoded for the console;
// a control character in it shows as the mark of TextoVisivel.
void EscreverSaida(const QString& linha);
void EscreverErro(const QString& linha);
// On standard error with no line end: the answer follows on the same line.
void EscreverPergunta(const QString& pergunta);

// The run log on standard output, one line as soon as it is written.
class LinhasConsola : public LinhasDeLog {
public:
    void Adicionar(const QString& linha) override;
    // A terminal keeps what it showed; the record starts empty anyway.
    void Limpar() override {}

    // Every line, in order: the run's log as shown, for its file.
    QStringList mostradas;
};

// Lines shown, and each also kept in one place of the run's record.
class LinhasRegistadas : public LinhasDeLog {
public:
    LinhasRegistadas(LinhasDeLog& saida, QStringList& registo) : saida_(saida), registo_(registo) {}

    void Adicionar(const QString& linha) override
    {
        saida_.Adicionar(linha);
        registo_.append(linha);
    }
    void Limpar() override {}

private:
    LinhasDeLog& saida_;
    QStringList& registo_;
};

// What the window shows in a box goes to standard error with its kind first,
// and nothing waits: a warning answers as Esc would (Cancel, else No, else
// OK), the answer that changes nothing.
class CaixasConsola : public Caixas {
public:
    // Answers a question of Yes and No instead, when set.
    std::function<bool(const QString& pergunta)> confirmar;

    void MostrarErro(const QString& mensagem) override;
    void MostrarInformacao(const QString& mensagem) override;
    int MostrarAviso(const QString& mensagem, BotoesDialogo botoes) override;
};
