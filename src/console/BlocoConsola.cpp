#include "console/BlocoConsola.h"

#include "console/SaidaConsola.h"

void BlocoConsola::Adicionar(const QString& linha)
{
    entradas_.append({Tipo::Linha, linha, {}});
}

void BlocoConsola::MostrarErro(const QString& mensagem)
{
    entradas_.append({Tipo::Erro, mensagem, {}});
}

void BlocoConsola::MostrarInformacao(const QString& mensagem)
{
    entradas_.append({Tipo::Informacao, mensagem, {}});
}

int BlocoConsola::MostrarAviso(const QString& mensagem, BotoesDialogo botoes)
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
            caixas.MostrarErro(entrada.texto);
            break;
        case Tipo::Informacao:
            caixas.MostrarInformacao(entrada.texto);
            break;
        case Tipo::Aviso:
            caixas.MostrarAviso(entrada.texto, entrada.botoes);
            break;
        }
    }
}
