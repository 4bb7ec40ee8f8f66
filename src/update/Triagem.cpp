#include "update/Triagem.h"

#include "update/Aparar.h"
#include "shell/Erro.h"
#include "update/ScriptSQL.h"

#include <QRegularExpression>

namespace {

// A comment that opens and closes on one line, from its first "/*" to the
// last "*/" of that line: the dot stops at a line feed, the star is greedy.
const QRegularExpression& Comentario()
{
    static const QRegularExpression comentario(QStringLiteral("(\\/\\*.*\\*\\/)"),
                                               QRegularExpression::MultilineOption);
    return comentario;
}

QString SemComentarios(QString texto)
{
    for (QRegularExpressionMatch m = Comentario().match(texto); m.hasMatch(); m = Comentario().match(texto)) {
        const QString achado = m.captured(0);
        texto.remove(texto.indexOf(achado), achado.size());
    }
    return texto;
}

qsizetype Posicao(const QString& texto, const QString& procurado)
{
    return texto.indexOf(procurado) + 1;
}

} // namespace

void scptIRSStatement(ScriptSQL&, QString& Statement, bool& SkipIt)
{
    const QString trabalho = Aparar(SemComentarios(Statement));
    if (trabalho.isEmpty())
        return;
    // The sum is 1 only when one allowed beginning opens the statement and
    // neither of the others occurs anywhere in it.
    const qsizetype soma = Posicao(trabalho, QStringLiteral("INSERT INTO V_IRS"))
        + Posicao(trabalho, QStringLiteral("COMMIT")) + Posicao(trabalho, QStringLiteral("DELETE FROM V_IRS"));
    if (soma != 1) {
        SkipIt = true;
        throw Erro(QStringLiteral("Script inválido!"));
    }
}
