/*
 * Queries the server's monitoring tables for the other attachments to the current database, and
 * for whether the current user may see them all. The second answer tells a caller how far to rely
 * on the first: an empty list proves nobody else is attached only when VeTodasAsLigacoes is true.
 */
#include "update/LigacoesConcorrentes.h"

#include "db/Consulta.h"
#include "shell/TextoVisivel.h"

namespace {

// A name as the other client gave it: only the blanks that pad a CHAR go;
// a user or process named "007" stays "007".
QString SemBrancosNoFim(QString texto)
{
    while (texto.endsWith(u' '))
        texto.chop(1);
    return texto;
}

} // namespace

bool VeTodasAsLigacoes(Consulta& qryGeral)
{
    // MON$DATABASE has one row, so the count is 1 when a condition holds and 0 otherwise, and
    // there is always a row to read.
    qryGeral.DefinirSQL(QStringLiteral("SELECT COUNT(*) FROM MON$DATABASE WHERE CURRENT_USER = 'SYSDBA' "
                                       "OR CURRENT_USER = MON$OWNER OR CURRENT_ROLE = 'RDB$ADMIN'"));
    const FecharAoSair fechar(qryGeral);
    qryGeral.AbrirValorInteiro();
    return qryGeral.Inteiro(0) > 0;
}

QList<LigacaoConcorrente> LerLigacoesConcorrentes(Consulta& qryGeral)
{
    // The flag leaves out the engine's own background attachments; the order by id keeps the list
    // steady between calls.
    qryGeral.DefinirSQL(QStringLiteral("SELECT MON$USER, MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS FROM MON$ATTACHMENTS "
                                       "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0 "
                                       "ORDER BY MON$ATTACHMENT_ID"));
    const FecharAoSair fechar(qryGeral);
    qryGeral.Abrir();
    QList<LigacaoConcorrente> ligacoes;
    for (; qryGeral.TemLinha(); qryGeral.Proxima())
        ligacoes << LigacaoConcorrente{SemBrancosNoFim(qryGeral.Texto(0)), SemBrancosNoFim(qryGeral.Texto(1)),
                                       SemBrancosNoFim(qryGeral.Texto(2))};
    return ligacoes;
}

QString DescreverLigacao(const LigacaoConcorrente& ligacao)
{
    const auto ou = [](const QString& texto) { return texto.isEmpty() ? QStringLiteral("(desconhecido)") : texto; };
    // The three texts go in through one arg call: chained calls would replace a "%3" inside a
    // user's name with the process.
    return QString::fromUtf8("utilizador %1, endereço %2, processo %3")
        .arg(TextoVisivel(ou(ligacao.utilizador)), TextoVisivel(ou(ligacao.endereco)),
             TextoVisivel(ou(ligacao.processo)));
}
