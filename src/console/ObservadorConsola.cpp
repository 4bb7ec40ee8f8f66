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
                                     LinhasDeLog& saida, bool progresso, std::function<void()> sondarSinais)
    : caminhos_(std::move(caminhos)),
      idTabela_(std::move(idTabela)),
      registo_(registo),
      saida_(saida),
      progresso_(progresso && caminhos_.size() > 1),
      sondarSinais_(std::move(sondarSinais))
{
}

void ObservadorConsola::InicioBaseDados(const QString& caminho)
{
    registo_.bases.append(RegistoBase(caminho));
    // Whatever ends the turn, its block says first which database it is.
    LinhasRegistadas linhas(saida_, registo_.bases.last().linhas);
    EscreverLog(linhas, QStringLiteral("Base de Dados [%1]").arg(TextoVisivel(caminho)));
}

void ObservadorConsola::Registar(const TurnoBaseDados& turno, qint64 duracaoMs)
{
    RegistoBase& base = registo_.bases.last();
    base.linhas += turno.linhas;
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
}

void ObservadorConsola::FimBaseDados(const TurnoBaseDados& turno, qint64 duracaoMs)
{
    Registar(turno, duracaoMs);
    sondarSinais_();
}

void ObservadorConsola::TurnoInterrompido(const TurnoBaseDados& turno, qint64 duracaoMs)
{
    Registar(turno, duracaoMs);
}

void ObservadorConsola::BaseIgnorada(const QString& caminho)
{
    registo_.bases.append(RegistoBase(caminho, ResultadoBase::Ignorada));
    registo_.bases.last().falha = FalhaTurno{MotivoFalha::NaoIniciada, {}, {}};
}

void ObservadorConsola::TurnoIniciado(qsizetype indice, const QString& caminho)
{
    if (progresso_)
        EscreverErro(LinhaInicioTurno(indice + 1, caminhos_.size(), caminho));
}

void ObservadorConsola::TurnoTerminado(qsizetype indice, const TurnoBaseDados& turno, qint64 duracaoMs)
{
    if (!progresso_)
        return;
    const ResultadoBase resultado = ResultadoDe(turno);
    EscreverErro(LinhaFimTurno(indice + 1, caminhos_.size(), turno.caminho, resultado, duracaoMs,
                               resultado == ResultadoBase::Ignorada ? std::nullopt : FalhaDoTurno(turno)));
}

void ObservadorConsola::RegistarInterrupcao()
{
    for (qsizetype i = registo_.bases.size(); i < caminhos_.size(); ++i)
        BaseIgnorada(caminhos_[i]);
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
