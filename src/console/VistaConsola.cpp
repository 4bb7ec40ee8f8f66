#include "VistaConsola.h"

#include "SaidaConsola.h"

VistaConsola::VistaConsola(QStringList caminhos, bool todas, QString idTabela, RegistoExecucao& registo,
                           LinhasConsola& linhas, bool progresso, std::function<void()> sondarSinais)
    : caminhos_(std::move(caminhos)),
      todas_(todas),
      idTabela_(std::move(idTabela)),
      registo_(registo),
      linhas_(linhas),
      progresso_(progresso && caminhos_.size() > 1),
      sondarSinais_(std::move(sondarSinais))
{
}

void VistaConsola::InicioBaseDados(const QString& caminho)
{
    registo_.bases.append(RegistoBase(caminho));
    linhas_.destino = &registo_.bases.last().linhas;
    emTurno_ = true;
    relogio_.start();
    if (progresso_)
        EscreverErro(QStringLiteral("[%1/%2] %3").arg(registo_.bases.size()).arg(caminhos_.size()).arg(caminho));
}

void VistaConsola::FimBaseDados(const TurnoBaseDados& turno)
{
    RegistoBase& base = registo_.bases.last();
    base.entidade = turno.entidade;
    base.resultado = turno.atualizada ? QStringLiteral("atualizada") : QStringLiteral("falhou");
    base.duracaoMs = relogio_.elapsed();
    linhas_.destino = &registo_.linhasGerais;
    emTurno_ = false;
    sondarSinais_();
}

void VistaConsola::RegistarInterrupcao()
{
    if (emTurno_) {
        RegistoBase& base = registo_.bases.last();
        base.resultado = QStringLiteral("falhou");
        base.duracaoMs = relogio_.elapsed();
    }
    for (qsizetype i = registo_.bases.size(); i < caminhos_.size(); ++i)
        registo_.bases.append(RegistoBase(caminhos_[i], QStringLiteral("ignorada")));
    linhas_.destino = &registo_.linhasGerais;
}
