#include "ui/ResumoInterrompido.h"

#include "shell/TextoVisivel.h"

#include <algorithm>

QString PerguntaInterromper()
{
    return QString::fromUtf8("Interromper a atualização? A Base de Dados em curso termina no seu último COMMIT; as "
                             "restantes não são atualizadas.");
}

void EscreverResumoInterrompido(const DestinoLog& destino, const QStringList& bases,
                                const std::vector<TurnoBaseDados>& turnos)
{
    const auto sucessos =
        std::count_if(turnos.begin(), turnos.end(), [](const TurnoBaseDados& t) { return t.atualizada; });
    const auto falhas = static_cast<qsizetype>(turnos.size()) - sucessos;
    const qsizetype naoAtualizadas = bases.size() - static_cast<qsizetype>(turnos.size());
    for (qsizetype i = static_cast<qsizetype>(turnos.size()); i < bases.size(); ++i)
        EscreverLog(destino, QString::fromUtf8("A Base de Dados [%1] não foi atualizada.").arg(TextoVisivel(bases[i])),
                    tmLog);
    EscreverLog(destino,
                QString::fromUtf8("Atualização interrompida: %1 Base(s) de Dados atualizada(s) com sucesso, %2 com "
                                  "erros, %3 não atualizada(s).")
                    .arg(sucessos)
                    .arg(falhas)
                    .arg(naoAtualizadas),
                tmAviso, {BotaoDialogo::mbOK});
}
