#pragma once

#include "update/ObservadorAtualizacao.h"
#include "shell/Caixas.h"
#include "shell/RunLog.h"

#include <mutex>

// The console's output (standard output, standard error) and the run's
// record, taken in turns: the run writes them from its worker, and the
// program's thread may have to write them too while the worker still waits
// on a call, to end the program around it. Recursive, since what writes
// under it may write again through another of these.
using MutexSaida = std::recursive_mutex;

// The run's lines and boxes, each one written under the lock.
class DestinoExclusivo : public LinhasDeLog, public Caixas {
public:
    DestinoExclusivo(MutexSaida& mutex, const DestinoLog& destino) : mutex_(mutex), destino_(destino) {}

    void Adicionar(const QString& linha) override;
    void Limpar() override;
    void MostrarErro(const QString& mensagem) override;
    void MostrarInformacao(const QString& mensagem) override;
    int MostrarAviso(const QString& mensagem, BotoesDialogo botoes) override;

private:
    MutexSaida& mutex_;
    DestinoLog destino_;
};

// What the run tells its observer, each under the lock.
class ObservadorExclusivo : public ObservadorAtualizacao {
public:
    ObservadorExclusivo(MutexSaida& mutex, ObservadorAtualizacao& observador) : mutex_(mutex), observador_(observador)
    {
    }

    void InicioBaseDados(const QString& caminho) override;
    void EntidadeLida(const QString& entidade) override;
    void FimBaseDados(const TurnoBaseDados& turno, qint64 duracaoMs) override;
    void TurnoInterrompido(const TurnoBaseDados& turno, qint64 duracaoMs) override;
    void BaseIgnorada(const QString& caminho) override;
    void TurnoIniciado(qsizetype indice, const QString& caminho) override;
    void TurnoTerminado(qsizetype indice, const TurnoBaseDados& turno, qint64 duracaoMs) override;
    void EntreInstrucoes() override;
    void Resumir(const DestinoLog& destino, const ResumoExecucao& resumo) override;

private:
    MutexSaida& mutex_;
    ObservadorAtualizacao& observador_;
};
