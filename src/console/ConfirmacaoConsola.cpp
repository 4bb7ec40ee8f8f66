#include "console/ConfirmacaoConsola.h"

#include "platform/Consola.h"
#include "console/SaidaConsola.h"

bool ConfirmacaoConsola::PodePerguntar()
{
    return ETerminal(0) && ETerminal(2);
}

bool ConfirmacaoConsola::Confirmar(const QString& pergunta)
{
    if (sim_)
        return true;
    EscreverPergunta(pergunta + QStringLiteral(" [s/N] "));
    const auto resposta = LerLinhaConsola(descritorSinais_);
    const QString texto = resposta ? QString::fromUtf8(*resposta).trimmed().toLower() : QString();
    const bool sim = texto == QStringLiteral("s") || texto == QStringLiteral("sim");
    // An input that ended, or a signal, leaves the cursor after the question.
    if (!resposta)
        EscreverErro(QString());
    return sim;
}

QString TextoContagemSobreposicao(const ContagemSobreposicao& contagem, const QString& conjunto)
{
    QString texto =
        QString::fromUtf8(" A tabela de IRS %1 vai ser removida e instalada de novo em %2 Base(s) de Dados, "
                          "%3 das quais a têm completa hoje.")
            .arg(conjunto)
            .arg(contagem.reinstaladas)
            .arg(contagem.completas);
    if (contagem.ilegiveis > 0)
        texto += QString::fromUtf8(" %1 Base(s) de Dados não puderam ser lidas.").arg(contagem.ilegiveis);
    return texto;
}
