#include "AtualizarBaseDados.h"

#include "Consulta.h"
#include "Erro.h"
#include "Ligacao.h"
#include "RunLog.h"
#include "ScriptSQL.h"
#include "Transacao.h"

namespace {

// The count of a check, with the query closed again however the open ends.
qint64 Contar(Consulta& qryGeral, const QString& sql)
{
    qryGeral.DefinirSQL(sql);
    const FecharAoSair fechar(qryGeral);
    qryGeral.Abrir();
    return qryGeral.Inteiro(0);
}

} // namespace

bool ExisteTabelaIRS2(Consulta& qryGeral)
{
    return Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'V_IRS2'")) > 0;
}

bool ModuloRegistado(Consulta& qryGeral)
{
    return Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM NTQ$MODULE WHERE DS_MODULE = 'V'")) > 0;
}

bool ExisteTabelaAno(Consulta& qryGeral, const QString& idTabela)
{
    return Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM V_IRS2 WHERE ID_TBLIRS2_IRS = ") + idTabela) > 0;
}

bool AtualizarBaseDados(Ligacao& ligacao, Consulta& qryGeral, ScriptSQL& script, bool sobrepor,
                        const QString& idTabela, const QString& emailSuporte)
{
    Transacao& T = ligacao.TransacaoPadrao();
    // A refused check of the previous call left T started: end it first.
    if (T.IniciadaExplicitamente() || T.TemTrabalhoPorConfirmar())
        T.Reverter();
    T.Iniciar();

    if (!ExisteTabelaIRS2(qryGeral)) {
        EscreverLog(ligacao.Path() + QString::fromUtf8(" - Estrutura da base de dados não suportada.") + "\r\n\r\n"
                        + QString::fromUtf8("Contacte a Assistência Técnica da NTQ para agendar a atualização da base de dados.")
                        + "\r\n" + "\r\n" + "E-mail: " + emailSuporte,
                    tmErro);
        return false;
    }

    if (!ModuloRegistado(qryGeral)) {
        EscreverLog(ligacao.Path() + QString::fromUtf8(" - Modulo de Vencimentos não está registado."), tmLog);
        return false;
    }

    if (ExisteTabelaAno(qryGeral, idTabela)) {
        EscreverLog(QStringLiteral("Tabela de IRS ") + idTabela + QString::fromUtf8(" já existe."), tmLog);
        if (!sobrepor)
            return false;
        try {
            T.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS2 WHERE ID_TBLIRS2_IRS = ") + idTabela);
            EscreverLog(QStringLiteral("Tabela de IRS ") + idTabela + QStringLiteral(" antiga removida com sucesso."), tmLog);
        } catch (const std::exception& erro) {
            T.Reverter();
            EscreverLog(QStringLiteral("Erro ao eliminar tabela IRS ") + idTabela + QStringLiteral(" antiga.") + "\r\n"
                            + MensagemDe(erro),
                        tmErro);
            // Inserting beside an old set that is still there would write
            // it twice, or fail on its key with a second box.
            return false;
        }
    }

    EscreverLog(QStringLiteral("A introduzir nova Tabela de IRS ") + idTabela, tmLog);
    try {
        script.Execute();
        T.Confirmar();
        return true;
    } catch (const std::exception& erro) {
        T.Reverter();
        EscreverLog(QStringLiteral("Erro ao inserir nova Tabela de IRS.\r\n") + MensagemDe(erro), tmErro);
        return false;
    }
}
