/*
 * Lists the databases that have a failure reason, one line each under a heading with their number,
 * on both the log and standard error; with no failures it writes nothing.
 */
#include "console/ResumoFalhas.h"

#include "console/MotivoEmPalavras.h"
#include "console/SaidaConsola.h"
#include "shell/RunLog.h"
#include "shell/TextoVisivel.h"

QString LinhaFalha(const RegistoBase& base)
{
    QString linha = QStringLiteral("- ") + TextoVisivel(base.caminho);
    if (!base.servidor.isEmpty())
        linha += QStringLiteral(" (servidor %1)").arg(TextoVisivel(base.servidor));
    if (base.entidade)
        linha += QStringLiteral(", ") + TextoVisivel(*base.entidade);
    // Falls back to Erro when no reason is recorded; EscreverFalhas passes only databases that
    // have one.
    return linha + QStringLiteral(": ") + MotivoEmPalavras(base.falha ? base.falha->motivo : MotivoFalha::Erro);
}

void EscreverFalhas(LinhasDeLog& linhas, const RegistoExecucao& registo)
{
    QStringList falhas;
    for (const RegistoBase& base : registo.bases)
        if (base.falha)
            falhas << LinhaFalha(base);
    if (falhas.isEmpty())
        return;
    // The size is taken before the heading is added, so it counts databases only.
    falhas.prepend(QString::fromUtf8("Bases de Dados que não ficaram completas (%1):").arg(falhas.size()));
    for (const QString& linha : falhas) {
        EscreverLog(linhas, linha);
        EscreverErro(linha);
    }
}
