/*
 * Turns the script's INSERT statements into rows of normalised values that can be compared with
 * rows read from a database. LinhasTransportadas splits the script, keeps one table's inserts,
 * cuts their values with Itens and converts each by Literal. Values from either side must go
 * through Comparavel, and Chaves then makes the rows independent of their order.
 */
#include "update/LinhasTransportadas.h"

#include "update/DivisorInstrucoes.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

const QRegularExpression& Numero()
{
    // "12." counts as a number; ".5", "+5" and "1e3" do not and are compared as text.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]*)?$"));
    return numero;
}

// A number by its value, a text without its trailing blanks (CHAR pads).
QString Normalizar(QString valor)
{
    while (valor.endsWith(u' '))
        valor.chop(1);
    if (!Numero().match(valor).hasMatch())
        return valor;
    const bool negativo = valor.startsWith(u'-');
    if (negativo)
        valor.remove(0, 1);
    // Zeros are cut at the end only after a point, or "100" would become "1". "-007.50" loses its
    // sign, becomes "007.5", then "7.5", and ends as "-7.5".
    if (valor.contains(u'.')) {
        while (valor.endsWith(u'0'))
            valor.chop(1);
        if (valor.endsWith(u'.'))
            valor.chop(1);
    }
    while (valor.size() > 1 && valor.startsWith(u'0') && valor[1] != u'.')
        valor.remove(0, 1);
    // "-0.00" is down to "0" here and stays unsigned, equal to "0".
    return (negativo && valor != QStringLiteral("0")) ? QStringLiteral("-") + valor : valor;
}

ValorTransportado Literal(const QString& item)
{
    if (item.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0)
        return ValorNulo();
    // A lone quote is no literal, hence the size test. Quoted numbers are normalised too: '01' and
    // 1 both give "=1".
    if (item.size() >= 2 && item.startsWith(u'\'') && item.endsWith(u'\''))
        return Comparavel(item.mid(1, item.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    if (Numero().match(item).hasMatch())
        return Comparavel(item);
    return std::nullopt;
}

} // namespace

QString ValorNulo()
{
    return QStringLiteral("N");
}

QString Comparavel(const std::optional<QString>& valor)
{
    // The "=" keeps the text "N", held as "=N", apart from NULL, held as "N".
    return valor ? QStringLiteral("=") + Normalizar(*valor) : ValorNulo();
}

QStringList Itens(QStringView lista)
{
    QStringList itens;
    QString atual;
    int parenteses = 0;
    bool aspas = false;
    for (const QChar c : lista) {
        // A doubled quote inside a text flips the state twice, so the comma in 'a''b, c' does not
        // cut.
        if (c == u'\'')
            aspas = !aspas;
        else if (!aspas && c == u'(')
            ++parenteses;
        else if (!aspas && c == u')')
            --parenteses;
        if (!aspas && parenteses == 0 && c == u',') {
            itens << atual.trimmed();
            atual.clear();
        } else {
            atual += c;
        }
    }
    // The last item has no comma after it; an empty list therefore gives one empty item, not none.
    itens << atual.trimmed();
    return itens;
}

QList<LinhaTransportada> LinhasTransportadas(const QStringList& linhasScript, const QString& tabela)
{
    // VALUES must follow the table name directly, so an insert with a column list is passed over.
    // The greedy group runs to the statement's last parenthesis and keeps nested calls whole.
    static const QRegularExpression insercao(
        QStringLiteral("^(?:/\\*.*?\\*/\\s*)?INSERT\\s+INTO\\s+(\\w+)\\s+VALUES\\s*\\((.*)\\)$"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    QList<LinhaTransportada> linhas;
    for (const QString& instrucao : DividirInstrucoes(linhasScript.join(QStringLiteral("\r\n")))) {
        const QRegularExpressionMatch m = insercao.match(instrucao);
        if (!m.hasMatch() || m.captured(1).compare(tabela, Qt::CaseInsensitive) != 0)
            continue;
        LinhaTransportada valores;
        for (const QString& item : Itens(m.capturedView(2)))
            valores << Literal(item);
        linhas << valores;
    }
    return linhas;
}

QStringList Chaves(const QList<LinhaTransportada>& linhas)
{
    QStringList chaves;
    for (const auto& linha : linhas) {
        QStringList partes;
        // "*" equals only another "*": both lists must leave the same positions without a value to
        // compare equal.
        for (const auto& valor : linha)
            partes << (valor ? *valor : QStringLiteral("*"));
        // A control character as separator, since the values themselves may hold commas or blanks.
        chaves << partes.join(QChar(0x1F));
    }
    std::sort(chaves.begin(), chaves.end());
    return chaves;
}
