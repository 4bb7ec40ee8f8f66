#include "shell/RunLog.h"

#include <QStringList>

LinhasDeLog* LinhasLog = nullptr;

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
    EscreverLog(destino.linhas, mensagem);
    switch (tipo) {
    case tmInformacao:
        destino.caixas.Informacao(mensagem);
        break;
    case tmAviso:
        destino.caixas.Aviso(mensagem, botoes);
        break;
    case tmErro:
        destino.caixas.Erro(mensagem);
        break;
    default:
        break;
    }
}

void EscreverLog(const QString& mensagem, TTipoMensagem tipo, BotoesDialogo botoes)
{
    EscreverLog(DestinoLog{*LinhasLog, CaixasDefinidas()}, mensagem, tipo, botoes);
}
