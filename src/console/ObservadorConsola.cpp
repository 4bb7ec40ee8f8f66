#include "console/ObservadorConsola.h"

#include "console/CopiaSegurancaConsola.h"
#include "console/EstadoInicialConsola.h"
#include "console/ProgressoConsola.h"
#include "console/ResumoFalhas.h"
#include "shell/RunLog.h"
#include "console/SaidaConsola.h"
#include "shell/TextoVisivel.h"

#include <algorithm>

ObservadorConsola::ObservadorConsola(QStringList caminhos, QString idTabela, RegistoExecucao& registo,
                                     LinhasConsola& linhas, bool progresso, std::function<void()> sondarSinais)
    : caminhos_(std::move(caminhos)),
      idTabela_(std::move(idTabela)),
      registo_(registo),
      linhas_(linhas),
      progresso_(progresso && caminhos_.size() > 1),
      sondarSinais_(std::move(sondarSinais))
{
}

void ObservadorConsola::InicioBaseDados(const QString& caminho)
{
    registo_.bases.append(RegistoBase(caminho));
    linhas_.destino = &registo_.bases.last().linhas;
    // Whatever ends the turn, its block says first which database it is.
    EscreverLog(linhas_, QStringLiteral("Base de Dados [%1]").arg(TextoVisivel(caminho)));
    emTurno_ = true;
    relogio_.start();
    if (progresso_)
        EscreverErro(LinhaInicioTurno(registo_.bases.size(), caminhos_.size(), caminho));
}

void ObservadorConsola::FimBaseDados(const TurnoBaseDados& turno, qint64 duracaoMs)
{
    RegistoBase& base = registo_.bases.last();
    base.entidade = turno.entidade;
    base.resultado = ResultadoDe(turno);
    if (turno.resultado && turno.resultado->estadoInicial)
        base.estadoInicial = JsonEstadoInicial(*turno.resultado->estadoInicial, idTabela_);
    if (turno.resultado)
        base.copiaSeguranca = JsonCopiaSeguranca(*turno.resultado);
    base.duracaoMs = duracaoMs;
    base.falha = FalhaDoTurno(turno);
    base.servidor = turno.servidor;
    base.versaoServidor = turno.versaoServidor;
    base.fim = turno.fim.isValid() ? turno.fim : QDateTime::currentDateTimeUtc();
    base.inicio = turno.inicio.isValid() ? turno.inicio : base.fim.addMSecs(-duracaoMs);
    if (progresso_)
        EscreverErro(LinhaFimTurno(registo_.bases.size(), caminhos_.size(), base.caminho, *base.resultado,
                                   base.duracaoMs, base.falha));
    linhas_.destino = &registo_.linhasGerais;
    emTurno_ = false;
    sondarSinais_();
}

void ObservadorConsola::IgnorarBaseDados(const QString& caminho)
{
    registo_.bases.append(RegistoBase(caminho, ResultadoBase::Ignorada));
    registo_.bases.last().falha = FalhaTurno{MotivoFalha::NaoIniciada, {}, {}};
}

void ObservadorConsola::RegistarInterrupcao()
{
    if (emTurno_) {
        RegistoBase& base = registo_.bases.last();
        base.resultado = ResultadoBase::Falhou;
        base.duracaoMs = relogio_.elapsed();
        base.falha = FalhaTurno{MotivoFalha::Interrompida, {}, {}};
        base.fim = QDateTime::currentDateTimeUtc();
        base.inicio = base.fim.addMSecs(-base.duracaoMs);
    }
    for (qsizetype i = registo_.bases.size(); i < caminhos_.size(); ++i)
        IgnorarBaseDados(caminhos_[i]);
    linhas_.destino = &registo_.linhasGerais;
}

void ObservadorConsola::Resumir(const DestinoLog& destino, const ResumoExecucao& resumo)
{
    ResumirContagens(destino, resumo);
    EscreverFalhas(destino.LinhasLog, registo_);
}

void ObservadorConsola::ResumirContagens(const DestinoLog& destino, const ResumoExecucao& resumo)
{
    const int jaInstaladas = resumo.Quantas(ResultadoBase::JaInstalada);
    if (jaInstaladas == 0) {
        EscreverResumo(destino, resumo);
        return;
    }
    // A set found complete is neither a success nor an error here.
    const int sucessos = resumo.Quantas(ResultadoBase::Atualizada);
    const int erros = resumo.Total() - sucessos - jaInstaladas;
    QStringList partes;
    if (sucessos > 0)
        partes << QStringLiteral("%1 Base(s) de Dados atualizada(s) com sucesso").arg(sucessos);
    partes << QString::fromUtf8("Tabela de IRS %1 já instalada em %2 Base(s) de Dados").arg(idTabela_).arg(jaInstaladas);
    QString texto = partes.join(QStringLiteral("; "));
    if (erros == 0) {
        EscreverLog(destino, texto + (sucessos == 0 ? QStringLiteral("; nada a fazer.") : QStringLiteral(".")), tmInformacao);
        return;
    }
    EscreverLog(destino, texto + QStringLiteral("\r\nOcorreram erros em %1 Base(s) de Dados").arg(erros), tmAviso,
                {BotaoDialogo::mbOK});
}
