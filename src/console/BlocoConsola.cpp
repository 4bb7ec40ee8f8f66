#include "console/BlocoConsola.h"

#include "console/SaidaConsola.h"

void BlocoConsola::Adicionar(const QString& linha)
{
    entradas_.append({Tipo::Linha, linha, {}});
}

void BlocoConsola::Erro(const QString& mensagem)
{
    entradas_.append({Tipo::Erro, mensagem, {}});
}

void BlocoConsola::Informacao(const QString& mensagem)
{
    entradas_.append({Tipo::Informacao, mensagem, {}});
}

int BlocoConsola::Aviso(const QString& mensagem, BotoesDialogo botoes)
{
    entradas_.append({Tipo::Aviso, mensagem, botoes});
    return RespostaSemPergunta(botoes);
}

void BlocoConsola::Escrever(LinhasDeLog& linhas, Caixas& caixas) const
{
    for (const Entrada& entrada : entradas_) {
        switch (entrada.tipo) {
        case Tipo::Linha:
            linhas.Adicionar(entrada.texto);
            break;
        case Tipo::Erro:
            caixas.Erro(entrada.texto);
            break;
        case Tipo::Informacao:
            caixas.Informacao(entrada.texto);
            break;
        case Tipo::Aviso:
            caixas.Aviso(entrada.texto, entrada.botoes);
            break;
        }
    }
}
