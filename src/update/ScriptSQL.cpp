#include "update/ScriptSQL.h"

#include "update/Aparar.h"
#include "shell/Interrupcao.h"
#include "update/LoteInstrucoes.h"
#include "db/Transacao.h"

#include <QRegularExpression>
#include <exception>

namespace {

// A COMMIT [WORK] statement, past the comments and blanks around it.
bool Confirmacao(const QString& instrucao)
{
    static const QRegularExpression commit(
        QStringLiteral("\\A(?:\\s|/\\*.*?\\*/|--[^\\n]*\\n)*COMMIT(?:\\s+WORK)?\\s*\\z"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return commit.match(instrucao).hasMatch();
}

// The last statement that is more than blanks and comments' room; -1 when
// there is none.
qsizetype UltimaInstrucao(const QStringList& instrucoes)
{
    for (qsizetype i = instrucoes.size() - 1; i >= 0; --i)
        if (!Aparar(instrucoes[i]).isEmpty())
            return i;
    return -1;
}

} // namespace

ScriptSQL::ScriptSQL(Transacao& transacao) : transacao_(transacao) {}

void ScriptSQL::Execute()
{
    const QStringList instrucoes = DividirInstrucoes(sql_.join(QStringLiteral("\r\n")));
    std::exception_ptr erro;
    bool executou = false;
    LoteInstrucoes lote(transacao_, Paragem);
    const qsizetype ultima = UltimaInstrucao(instrucoes);
    // A last COMMIT that has run leaves nothing to stop: what it wrote is
    // committed, and the script has done its work.
    bool confirmouAUltima = false;
    try {
        for (qsizetype i = 0; i < instrucoes.size(); ++i) {
            QString texto = instrucoes[i];
            bool saltar = false;
            if (OnStatement) {
                try {
                    OnStatement(*this, texto, saltar);
                } catch (...) {
                    // What passed before the refusal runs before it, one
                    // statement per call, as it would without blocks.
                    lote.ExecutarUmAUm();
                    throw;
                }
            }
            if (!saltar && !Aparar(texto).isEmpty()) {
                if (EmBlocos && LoteInstrucoes::Agrupavel(texto)) {
                    lote.Acrescentar(texto);
                } else if (Confirmacao(texto)) {
                    lote.Executar();
                    // The last COMMIT has nothing left to keep the
                    // reservations for: it ends the transaction, and the
                    // caller's commit costs no call.
                    if (i == ultima)
                        transacao_.Confirmar();
                    else
                        transacao_.ConfirmarRetendo();
                    executou = false;
                    lote.Confirmado();
                    confirmouAUltima = i == ultima;
                    if (AposConfirmar)
                        AposConfirmar();
                } else {
                    lote.Executar();
                    transacao_.ExecutarImediato(texto);
                    executou = true;
                }
            }
            if (EntreInstrucoes)
                EntreInstrucoes();
            if (InterrupcaoPedida(Paragem) && !confirmouAUltima)
                throw Interrupcao(QString());
        }
        lote.Executar();
    } catch (const Interrupcao&) {
        // Nothing more runs, and what it wrote since its last COMMIT is
        // rolled back by the caller.
        throw;
    } catch (...) {
        // A call cancelled for the end of the program is that end.
        if (InterrupcaoPedida(Paragem))
            throw Interrupcao(QString());
        erro = std::current_exception();
    }
    // Whatever ran since the last COMMIT statement is the caller's to
    // commit or roll back, and so is the transaction itself.
    if ((executou || lote.Executou()) && transacao_.Ativa())
        transacao_.MarcarTrabalhoPorConfirmar();
    if (erro)
        std::rethrow_exception(erro);
}
