#include "console/SaidaExclusiva.h"

void DestinoExclusivo::Adicionar(const QString& linha)
{
    const std::lock_guard trinco(mutex_);
    destino_.linhas.Adicionar(linha);
}

void DestinoExclusivo::Limpar()
{
    const std::lock_guard trinco(mutex_);
    destino_.linhas.Limpar();
}

void DestinoExclusivo::Erro(const QString& mensagem)
{
    const std::lock_guard trinco(mutex_);
    destino_.caixas.Erro(mensagem);
}

void DestinoExclusivo::Informacao(const QString& mensagem)
{
    const std::lock_guard trinco(mutex_);
    destino_.caixas.Informacao(mensagem);
}

int DestinoExclusivo::Aviso(const QString& mensagem, BotoesDialogo botoes)
{
    const std::lock_guard trinco(mutex_);
    return destino_.caixas.Aviso(mensagem, botoes);
}

void ObservadorExclusivo::InicioBaseDados(const QString& caminho)
{
    const std::lock_guard trinco(mutex_);
    observador_.InicioBaseDados(caminho);
}

void ObservadorExclusivo::FimBaseDados(const TurnoBaseDados& turno)
{
    const std::lock_guard trinco(mutex_);
    observador_.FimBaseDados(turno);
}

void ObservadorExclusivo::EntreInstrucoes()
{
    const std::lock_guard trinco(mutex_);
    observador_.EntreInstrucoes();
}

void ObservadorExclusivo::Resumir(const DestinoLog& destino, int sucessos, int falhas)
{
    const std::lock_guard trinco(mutex_);
    observador_.Resumir(destino, sucessos, falhas);
}
