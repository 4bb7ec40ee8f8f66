#include "console/VerificacaoConsola.h"

#include "relatorio/PalavrasResultado.h"
#include "update/DescricaoInstalacao.h"
#include "shell/TextoVisivel.h"

#include <QJsonArray>
#include <QStringList>

namespace {

// A message of several lines on the one line of its database.
QString NumaLinha(QString texto)
{
    return texto.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
}


QJsonValue Resposta(const VerificacaoBaseDados::Resposta& r)
{
    return r.Falhou() ? QJsonValue(r.erro) : QJsonValue(r.sim);
}

QString TextoInstalacao(const VerificacaoBaseDados& v, const QString& idTabela)
{
    const EstadoInstalacao& estado = *v.instalacao;
    switch (estado.situacao) {
    case SituacaoConjunto::Ausente:
        return QStringLiteral("tabela de IRS %1 ausente").arg(idTabela);
    case SituacaoConjunto::Completo:
        if (!v.atualizadaAntesEm.isEmpty())
            return QStringLiteral("tabela de IRS %1 já existe, completa (instalada antes nesta execução, em %2)")
                .arg(idTabela, v.atualizadaAntesEm);
        return QStringLiteral("tabela de IRS %1 já existe, completa").arg(idTabela);
    case SituacaoConjunto::Incompleto:
        return QStringLiteral("tabela de IRS %1 já existe, incompleta: %2")
            .arg(idTabela, Faltam(DescreverEmFalta(estado, idTabela)));
    case SituacaoConjunto::Diferente:
        return QStringLiteral("tabela de IRS %1 já existe, diferente da que esta versão instala: %2")
            .arg(idTabela, EnumerarPartes(DescreverDiferencas(estado, idTabela)));
    case SituacaoConjunto::EscaloesSemCabecalho:
        return QStringLiteral("tabela de IRS %1 ausente, mas %2")
            .arg(idTabela, EnumerarPartes(DescreverDiferencas(estado, idTabela)));
    }
    return {};
}

QString Ligacoes(const QList<LigacaoConcorrente>& ligacoes)
{
    QStringList textos;
    for (const LigacaoConcorrente& l : ligacoes)
        textos << DescreverLigacao(l);
    return textos.join(QStringLiteral(" / "));
}

QString SituacaoJson(SituacaoConjunto situacao)
{
    switch (situacao) {
    case SituacaoConjunto::Ausente:
        return QStringLiteral("ausente");
    case SituacaoConjunto::Completo:
        return QStringLiteral("completo");
    case SituacaoConjunto::Incompleto:
        return QStringLiteral("incompleto");
    case SituacaoConjunto::Diferente:
        return QStringLiteral("diferente");
    case SituacaoConjunto::EscaloesSemCabecalho:
        return QStringLiteral("escalões sem tabela");
    }
    return {};
}

} // namespace

ResultadoBase ResultadoVerificacao(const VerificacaoBaseDados& v, bool sobrepor)
{
    if (v.Atualizaria(sobrepor))
        return ResultadoBase::SeriaAtualizada;
    // Overwriting, a complete set is no "nothing to do": only what stops
    // the overwrite keeps it.
    return !sobrepor && v.JaInstalada() ? ResultadoBase::JaInstalada : ResultadoBase::Falharia;
}

QString TextoVerificacao(const QString& caminho, const VerificacaoBaseDados& v, const QString& idTabela, bool sobrepor)
{
    QStringList partes;
    partes << (v.entidade ? QStringLiteral("empresa \"%1\"").arg(TextoVisivel(*v.entidade))
                          : QStringLiteral("não foi possível ler a empresa (%1)").arg(NumaLinha(v.erroEntidade)));
    if (v.estrutura.Falhou())
        partes << QStringLiteral("não foi possível ler a estrutura (%1)").arg(NumaLinha(v.estrutura.erro));
    else
        partes << (v.estrutura.sim ? QStringLiteral("estrutura suportada")
                                   : QStringLiteral("estrutura não suportada (sem V_IRS2)"));
    if (v.modulo.Falhou())
        partes << QStringLiteral("não foi possível ler o módulo (%1)").arg(NumaLinha(v.modulo.erro));
    else
        partes << (v.modulo.sim ? QStringLiteral("módulo de Vencimentos registado")
                                : QStringLiteral("módulo de Vencimentos não registado"));
    if (!v.erroInstalacao.isEmpty())
        partes << QStringLiteral("não foi possível ler a tabela de IRS %1 (%2)").arg(idTabela, NumaLinha(v.erroInstalacao));
    else if (v.instalacao)
        partes << TextoInstalacao(v, idTabela);
    if (sobrepor && v.SobreposicaoDeixariaEscaloes())
        partes << QStringLiteral("apagá-la deixaria os seus %1 escalões em V_IRS2_EX (a Base de Dados não os apaga "
                                 "com ela)")
                      .arg(v.instalacao->escaloes);
    else if (sobrepor && v.instalacao && v.instalacao->situacao != SituacaoConjunto::Ausente
             && v.instalacao->situacao != SituacaoConjunto::EscaloesSemCabecalho)
        partes << QStringLiteral("seria removida e instalada de novo");
    if (!v.erroLigacoes.isEmpty())
        partes << QStringLiteral("não foi possível ler as outras ligações (%1)").arg(NumaLinha(v.erroLigacoes));
    else if (v.outrasLigacoes.isEmpty())
        partes << QStringLiteral("sem outras ligações: o procedimento V_IRS2_DO_SEL pode ser redefinido");
    else
        partes << QStringLiteral("o procedimento V_IRS2_DO_SEL só pode ser redefinido se estas ligações o cederem: %1")
                      .arg(Ligacoes(v.outrasLigacoes));
    return QStringLiteral("%1: %2: %3.")
        .arg(TextoVisivel(caminho), ResultadoEmPalavras(ResultadoVerificacao(v, sobrepor)), partes.join(QStringLiteral("; ")));
}

QString TextoLigacaoFalhada(const QString& caminho, const QString& erro)
{
    return QStringLiteral("%1: %2: não foi possível ligar (%3).")
        .arg(TextoVisivel(caminho), ResultadoEmPalavras(ResultadoBase::Falharia), NumaLinha(erro));
}

QString TextoResumoVerificacao(qsizetype atualizariam, qsizetype jaInstaladas, qsizetype total, const QString& idTabela)
{
    const QString resumo = QStringLiteral("Verificação concluída: %1 de %2 Base(s) de Dados seria(m) atualizada(s)")
                               .arg(atualizariam)
                               .arg(total);
    if (jaInstaladas == 0)
        return resumo + u'.';
    return resumo + QString::fromUtf8("; Tabela de IRS %1 já instalada em %2 Base(s) de Dados.").arg(idTabela).arg(jaInstaladas);
}

QJsonObject JsonVerificacao(const VerificacaoBaseDados& v, const QString& idTabela)
{
    QJsonObject objeto{
        {QStringLiteral("ligacao"), true},
        {QStringLiteral("estrutura"), Resposta(v.estrutura)},
        {QStringLiteral("modulo"), Resposta(v.modulo)},
    };
    if (!v.erroEntidade.isEmpty())
        objeto.insert(QStringLiteral("erro_empresa"), v.erroEntidade);
    if (!v.erroInstalacao.isEmpty()) {
        objeto.insert(QStringLiteral("conjunto"), v.erroInstalacao);
    } else if (v.instalacao) {
        objeto.insert(QStringLiteral("conjunto"), SituacaoJson(v.instalacao->situacao));
        objeto.insert(QStringLiteral("em_falta"),
                      QJsonArray::fromStringList(NomesDasPartes(DescreverEmFalta(*v.instalacao, idTabela))));
        if (const QStringList diferencas = DescreverDiferencas(*v.instalacao, idTabela); !diferencas.isEmpty())
            objeto.insert(QStringLiteral("diferencas"), QJsonArray::fromStringList(diferencas));
        if (!v.atualizadaAntesEm.isEmpty())
            objeto.insert(QStringLiteral("atualizada_antes_em"), v.atualizadaAntesEm);
    } else {
        objeto.insert(QStringLiteral("conjunto"), QJsonValue::Null);
    }
    if (!v.erroLigacoes.isEmpty()) {
        objeto.insert(QStringLiteral("outras_ligacoes"), v.erroLigacoes);
    } else {
        QJsonArray ligacoes;
        for (const LigacaoConcorrente& l : v.outrasLigacoes)
            ligacoes.append(QJsonObject{{QStringLiteral("utilizador"), l.utilizador},
                                        {QStringLiteral("endereco"), l.endereco},
                                        {QStringLiteral("processo"), l.processo}});
        objeto.insert(QStringLiteral("outras_ligacoes"), ligacoes);
    }
    return objeto;
}

QJsonObject JsonLigacaoFalhada(const QString& erro)
{
    return QJsonObject{{QStringLiteral("ligacao"), erro}};
}
