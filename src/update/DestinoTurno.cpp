/*
 * Holds back one database's log lines and boxes in arrival order until Abrir replays them, then
 * passes each one straight to the run's output, all under the lock the caller shares.
 */
#include "update/DestinoTurno.h"

void DestinoTurno::Adicionar(const QString& linha)
{
    const std::lock_guard trinco(publicacao_);
    linhas_.append(linha);
    Receber({Tipo::Linha, linha, {}});
}

void DestinoTurno::MostrarErro(const QString& mensagem)
{
    const std::lock_guard trinco(publicacao_);
    Receber({Tipo::Erro, mensagem, {}});
}

void DestinoTurno::MostrarInformacao(const QString& mensagem)
{
    const std::lock_guard trinco(publicacao_);
    Receber({Tipo::Informacao, mensagem, {}});
}

int DestinoTurno::MostrarAviso(const QString& mensagem, BotoesDialogo botoes)
{
    const std::lock_guard trinco(publicacao_);
    // Does not go through Receber, since an open block needs the user's answer back; the lock
    // stays held while the box is up, so other turns sharing it wait.
    if (aberto_)
        return saida_.caixas.MostrarAviso(mensagem, botoes);
    guardadas_.append({Tipo::Aviso, mensagem, botoes});
    return RespostaSemPergunta(botoes);
}

void DestinoTurno::Receber(const Entrada& entrada)
{
    if (aberto_)
        Escrever(entrada);
    else
        guardadas_.append(entrada);
}

// Takes no lock itself: the caller holds it, and std::mutex cannot be locked twice by one thread.
void DestinoTurno::Abrir()
{
    aberto_ = true;
    // The exchange empties the list before the first write, and the loop keeps the old entries
    // alive until it ends.
    for (const Entrada& entrada : std::exchange(guardadas_, {}))
        Escrever(entrada);
}

void DestinoTurno::Escrever(const Entrada& entrada)
{
    switch (entrada.tipo) {
    case Tipo::Linha:
        saida_.LinhasLog.Adicionar(entrada.texto);
        break;
    case Tipo::Erro:
        saida_.caixas.MostrarErro(entrada.texto);
        break;
    case Tipo::Informacao:
        saida_.caixas.MostrarInformacao(entrada.texto);
        break;
    case Tipo::Aviso:
        // Answered when it was kept.
        saida_.caixas.MostrarAviso(entrada.texto, entrada.botoes);
        break;
    }
}
