#include "shell/Caixas.h"

#include <utility>

namespace {
Caixas* caixasAtuais = nullptr;
}

Caixas* DefinirCaixas(Caixas* caixas)
{
    return std::exchange(caixasAtuais, caixas);
}

Caixas& CaixasDefinidas()
{
    return *caixasAtuais;
}

void MostrarErro(const QString& mensagem)
{
    caixasAtuais->Erro(mensagem);
}

void MostrarInformacao(const QString& mensagem)
{
    caixasAtuais->Informacao(mensagem);
}

int MostrarAviso(const QString& mensagem, BotoesDialogo botoes)
{
    return caixasAtuais->Aviso(mensagem, botoes);
}
