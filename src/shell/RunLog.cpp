#include "RunLog.h"

#include <QStringList>

LinhasDeLog* LinhasLog = nullptr;

QStringList DividirEmLinhas(const QString& mensagem)
{
    QStringList linhas = mensagem.split(QStringLiteral("\r\n"));
    if (linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

void EscreverLog(const QString& mensagem, TTipoMensagem tipo, BotoesDialogo botoes)
{
    for (const QString& linha : DividirEmLinhas(mensagem))
        LinhasLog->Adicionar(linha);
    switch (tipo) {
    case tmInformacao:
        MostrarInformacao(mensagem);
        break;
    case tmAviso:
        MostrarAviso(mensagem, botoes);
        break;
    case tmErro:
        MostrarErro(mensagem);
        break;
    default:
        break;
    }
}
