#include "shell/RunLog.h"

#include <QStringList>

QStringList DividirEmLinhas(const QString& mensagem)
{
    QStringList linhas = mensagem.split(QStringLiteral("\r\n"));
    if (linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

void EscreverLog(LinhasDeLog& linhas, const QString& mensagem)
{
    for (const QString& linha : DividirEmLinhas(mensagem))
        linhas.Adicionar(linha);
}

void EscreverLog(const DestinoLog& destino, const QString& mensagem, TTipoMensagem tipo, BotoesDialogo botoes)
{
    EscreverLog(destino.LinhasLog, mensagem);
    switch (tipo) {
    case tmInformacao:
        destino.caixas.MostrarInformacao(mensagem);
        break;
    case tmAviso:
        destino.caixas.MostrarAviso(mensagem, botoes);
        break;
    case tmErro:
        destino.caixas.MostrarErro(mensagem);
        break;
    default:
        break;
    }
}
