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
