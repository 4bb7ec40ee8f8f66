#pragma once

#include "BasePayroll.h"
#include "db/Consulta.h"
#include "shell/Erro.h"
#include "db/Ligacao.h"
#include "payload/Payload.h"
#include "update/ScriptSQL.h"
#include "TextosPayload.h"
#include "db/Transacao.h"
#include "update/Triagem.h"

#include <QString>
#include <QStringList>

// The two runners on a fresh payroll database, as the update has them:
// scptIRS screened, and the procedure's runner on a transaction of its own.
struct MontagemScripts {
    explicit MontagemScripts(const VariantePayroll& variante = {}, const QStringList& script = LinhasScriptIRS())
        : base(variante)
    {
        base.Configurar(IBConn);
        IBConn.Abrir();
        scptIRS.SQL() = script;
        scptV_IRS2_DO_SEL.SQL() = TextoProcedimentoV_IRS2_DO_SEL().split(QStringLiteral("\r\n"));
        scptIRS.OnStatement = scptIRSStatement;
    }

    // The procedure redefined and committed before the set is written, as
    // the update does.
    void RedefinirProcedimento()
    {
        scptV_IRS2_DO_SEL.Execute();
        procedimento.Confirmar();
    }

    Transacao& trnIRS() { return IBConn.TransacaoPadrao(); }

    // Execute's error message; empty when it returned.
    QString ErroDaExecucao()
    {
        try {
            scptIRS.Execute();
        } catch (const Erro& erro) {
            return erro.mensagem().isEmpty() ? QStringLiteral("(erro sem mensagem)") : erro.mensagem();
        }
        return QString();
    }

    // A count read in trnIRS, which sees what it has not committed yet.
    qint64 ContarNaTransacao(const QString& condicao)
    {
        Consulta consulta(IBConn, trnIRS());
        consulta.DefinirSQL(QStringLiteral("SELECT COUNT(*) FROM V_IRS WHERE ") + condicao);
        consulta.Abrir();
        return consulta.Inteiro(0);
    }

    // Whether the committed definition of v_irs2_do_sel is the tool's, the
    // one that refuses a call without version_check. Read from the
    // catalogue: another attachment may run a definition not committed yet.
    bool ProcedimentoNovoConfirmado() const
    {
        return base.Inteiro(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = "
                                           "'V_IRS2_DO_SEL' AND RDB$PROCEDURE_SOURCE CONTAINING 'EDB_NTQ$_ACESSDENIED'"))
            == 1;
    }

    BasePayroll base;
    Ligacao IBConn;
    ScriptSQL scptIRS{IBConn.TransacaoPadrao()};
    Transacao procedimento{IBConn};
    ScriptSQL scptV_IRS2_DO_SEL{procedimento};
};

// A legacy row of V_IRS for the given year, as the script writes them.
inline QString InsercaoLegado(int ano)
{
    return QStringLiteral("INSERT INTO V_IRS VALUES(gen_id(V_IRS, 1), %1, 0, 0, 1, 0, 0, 999999.99);").arg(ano);
}
