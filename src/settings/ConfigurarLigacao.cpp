#include "settings/ChavesProduto.h"
#include "settings/Definicoes.h"
#include "settings/DefinicoesFerramenta.h"
#include "shell/Erro.h"
#include "settings/Registo.h"
#include "shell/RunLog.h"
#include "shell/Segredo.h"
#include "shell/Windows1252.h"

void ConfigurarLigacao(ParametrosLigacao& ligacao, Registo& registo, const DefinicoesFerramenta& definicoes,
                       LinhasDeLog& log)
{
    if (!registo.AbrirChave(kChaveBaseDados)) {
        const QString raiz = UsaHKCU ? QStringLiteral("HKEY_CURRENT_USER") : QStringLiteral("HKEY_LOCAL_MACHINE");
        const QString mensagem = QStringLiteral("Chave do Registry [%1] não foi encontrada").arg(raiz + kChaveBaseDados);
        EscreverLog(log, mensagem);
        throw Erro(mensagem);
    }

    ligacao.utilizador = registo.LerTexto(QStringLiteral("FBU"));
    if (ligacao.utilizador.isEmpty())
        ligacao.utilizador = QStringLiteral("SYSDBA");

    // The connection keeps the clear bytes for its attachments; the forms on
    // the way there are cleared at once.
    QString fbp = registo.LerSegredo(QStringLiteral("FBP"));
    QByteArray baralhada = ParaWindows1252(fbp);
    ligacao.password = DecodificarPassword(baralhada, kChaveBaralhar);
    ApagarSegredo(baralhada);
    ApagarSegredo(fbp);
    ligacao.origemPassword = QString::fromUtf8("do valor FBP em %1").arg(OrigemRaiz(registo.Raiz()));
    if (ligacao.password.isEmpty()) {
        ligacao.password = PasswordPredefinida(definicoes);
        ligacao.origemPassword = QString::fromUtf8("da PasswordPredefinida da secção [Ligacao] de atualizar-irs.ini "
                                                   "(FBP falta ou está vazio)");
    }

    ligacao.papel = QStringLiteral("TARVO");
    ligacao.servidor = registo.LerTexto(QStringLiteral("Servidor"));
    ligacao.protocolo = ProtocoloDeTexto(registo.LerTexto(QStringLiteral("Protocolo")));
    ligacao.tempoLimiteSegundos = TempoLimiteLigacao(definicoes);
}
