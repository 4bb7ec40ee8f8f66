#include "console/SaidaExclusiva.h"

void DestinoExclusivo::Adicionar(const QString& linha)
{
    const std::lock_guard trinco(mutex_);
    destino_.LinhasLog.Adicionar(linha);
}

void DestinoExclusivo::Limpar()
{
    const std::lock_guard trinco(mutex_);
    destino_.LinhasLog.Limpar();
}

void DestinoExclusivo::MostrarErro(const QString& mensagem)
{
    const std::lock_guard trinco(mutex_);
    destino_.caixas.MostrarErro(mensagem);
}

void DestinoExclusivo::MostrarInformacao(const QString& mensagem)
{
    const std::lock_guard trinco(mutex_);
    destino_.caixas.MostrarInformacao(mensagem);
}

int DestinoExclusivo::MostrarAviso(const QString& mensagem, BotoesDialogo botoes)
{
    const std::lock_guard trinco(mutex_);
    return destino_.caixas.MostrarAviso(mensagem, botoes);
}

void ObservadorExclusivo::InicioBaseDados(const QString& caminho)
{
    const std::lock_guard trinco(mutex_);
    observador_.InicioBaseDados(caminho);
}

void ObservadorExclusivo::FimBaseDados(const TurnoBaseDados& turno, qint64 duracaoMs)
{
    const std::lock_guard trinco(mutex_);
    observador_.FimBaseDados(turno, duracaoMs);
}

void ObservadorExclusivo::EntidadeLida(const QString& entidade)
{
    const std::lock_guard trinco(mutex_);
    observador_.EntidadeLida(entidade);
}

void ObservadorExclusivo::TurnoInterrompido(const TurnoBaseDados& turno, qint64 duracaoMs)
{
    const std::lock_guard trinco(mutex_);
    observador_.TurnoInterrompido(turno, duracaoMs);
}

void ObservadorExclusivo::BaseIgnorada(const QString& caminho)
{
    const std::lock_guard trinco(mutex_);
    observador_.BaseIgnorada(caminho);
}

void ObservadorExclusivo::TurnoIniciado(qsizetype indice, const QString& caminho)
{
    const std::lock_guard trinco(mutex_);
    observador_.TurnoIniciado(indice, caminho);
}

void ObservadorExclusivo::TurnoTerminado(qsizetype indice, const TurnoBaseDados& turno, qint64 duracaoMs)
{
    const std::lock_guard trinco(mutex_);
    observador_.TurnoTerminado(indice, turno, duracaoMs);
}

void ObservadorExclusivo::EntreInstrucoes()
{
    const std::lock_guard trinco(mutex_);
    observador_.EntreInstrucoes();
}

void ObservadorExclusivo::Resumir(const DestinoLog& destino, const ResumoExecucao& resumo)
{
    const std::lock_guard trinco(mutex_);
    observador_.Resumir(destino, resumo);
}
