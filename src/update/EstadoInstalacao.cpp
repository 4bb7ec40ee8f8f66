/*
 * Compares what one database holds with the rows and procedure text that the program carries, and
 * words the result for the run log. The script's INSERTs are split into values, both sides are
 * brought to one written form, and each row becomes a text key, so that sorted key lists can be
 * compared directly. LerEstadoInstalacao combines the comparisons into one situation, which the
 * describing functions then read without going back to the database. All reads share the one query
 * object, so each must be finished before the next sets its SQL.
 */
#include "update/EstadoInstalacao.h"

#include "update/Aparar.h"
#include "db/Consulta.h"
#include "update/DivisorInstrucoes.h"
#include "shell/Erro.h"
#include "shell/TextoVisivel.h"
#include "shell/Windows1252.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace {

// A carried value by position; nothing where the server fills it in.
using ValorTransportado = std::optional<QString>;

const QRegularExpression& Numero()
{
    // Takes 12, -3, 966. and 966.00, but not .5, +5 or 1E3, which are then compared as text.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]*)?$"));
    return numero;
}

// A number by its value, a text without its trailing blanks (CHAR pads).
QString Normalizar(QString valor)
{
    // The blanks go first, because the number test is anchored at both ends and would refuse a
    // padded "12  ".
    while (valor.endsWith(u' '))
        valor.chop(1);
    if (!Numero().match(valor).hasMatch())
        return valor;
    const bool negativo = valor.startsWith(u'-');
    if (negativo)
        valor.remove(0, 1);
    // Zeros are cut only after a decimal point, or 100 would become 1. 966.00 goes to 966. and
    // then to 966.
    if (valor.contains(u'.')) {
        while (valor.endsWith(u'0'))
            valor.chop(1);
        if (valor.endsWith(u'.'))
            valor.chop(1);
    }
    // Leaves one digit before the point or the end: 007 gives 7, 000 gives 0, and 00.5 stops at
    // 0.5.
    while (valor.size() > 1 && valor.startsWith(u'0') && valor[1] != u'.')
        valor.remove(0, 1);
    // The sign returns only for a value other than zero, so -0.00 and 0 agree.
    return (negativo && valor != QStringLiteral("0")) ? QStringLiteral("-") + valor : valor;
}

// The items of a VALUES list, cut at the commas outside quotes and
// parentheses.
QStringList Itens(QStringView lista)
{
    QStringList itens;
    QString atual;
    int parenteses = 0;
    bool aspas = false;
    for (const QChar c : lista) {
        // A doubled quote flips the flag twice and so leaves the string open. The quotes stay in
        // the item, since Literal tells a text by them.
        if (c == u'\'')
            aspas = !aspas;
        else if (!aspas && c == u'(')
            ++parenteses;
        else if (!aspas && c == u')')
            --parenteses;
        // A comma inside a call does not cut: in "1, F(2, 3), 'a,b'" the items are 1, F(2, 3) and
        // 'a,b'.
        if (!aspas && parenteses == 0 && c == u',') {
            itens << atual.trimmed();
            atual.clear();
        } else {
            atual += c;
        }
    }
    // No comma follows the last item, so it is added here; an empty list gives one empty item.
    itens << atual.trimmed();
    return itens;
}

// NULL gives a value that is present but empty, so it is still compared, and its key is the same
// as an empty text's. An expression such as CURRENT_DATE gives nullopt, which takes its position
// out of the comparison.
ValorTransportado Literal(const QString& item)
{
    if (item.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0)
        return QString();
    if (item.size() >= 2 && item.startsWith(u'\'') && item.endsWith(u'\''))
        return Normalizar(item.mid(1, item.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    if (Numero().match(item).hasMatch())
        return Normalizar(item);
    return std::nullopt;
}

// The rows that the script's INSERTs give one table, by position.
QList<QList<ValorTransportado>> LinhasTransportadas(const QStringList& linhasScript, const QString& tabela)
{
    // An INSERT that names its columns does not match: values are matched by position with a
    // SELECT *, so they must follow the table's own column order.
    static const QRegularExpression insercao(
        QStringLiteral("^(?:/\\*.*?\\*/\\s*)?INSERT\\s+INTO\\s+(\\w+)\\s+VALUES\\s*\\((.*)\\)$"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    QList<QList<ValorTransportado>> linhas;
    // The line breaks have to be put back before splitting, as a "--" comment ends only at one;
    // without them it would swallow the statements after it.
    for (const QString& instrucao : DividirInstrucoes(linhasScript.join(QStringLiteral("\r\n")))) {
        const QRegularExpressionMatch m = insercao.match(instrucao);
        if (!m.hasMatch() || m.captured(1).compare(tabela, Qt::CaseInsensitive) != 0)
            continue;
        QList<ValorTransportado> valores;
        for (const QString& item : Itens(m.capturedView(2)))
            valores << Literal(item);
        linhas << valores;
    }
    return linhas;
}

// Each row as one text of its compared positions, sorted: equal lists are
// equal sets of rows, repeated rows counted.
QStringList Chaves(const QList<QList<ValorTransportado>>& linhas)
{
    QStringList chaves;
    for (const auto& linha : linhas) {
        QStringList partes;
        // An uncompared position is "*" on both sides and so always agrees. The separator keeps
        // neighbouring values apart: "a", "bc" and "ab", "c" give different keys.
        for (const auto& valor : linha)
            partes << (valor ? *valor : QStringLiteral("*"));
        chaves << partes.join(QChar(0x1F));
    }
    // The SELECTs ask for no order, so rows must be sorted before the lists can be compared.
    std::sort(chaves.begin(), chaves.end());
    return chaves;
}

// The database's rows, read at the positions the carried rows give.
QList<QList<ValorTransportado>> LinhasDaBase(Consulta& qryGeral, const QString& sql,
                                             const QList<ValorTransportado>& modelo)
{
    qryGeral.DefinirSQL(sql);
    const FecharAoSair fechar(qryGeral);
    qryGeral.Abrir();
    QList<QList<ValorTransportado>> linhas;
    for (; qryGeral.TemLinha(); qryGeral.Proxima()) {
        QList<ValorTransportado> linha;
        for (qsizetype i = 0; i < modelo.size(); ++i) {
            // A compared position that the table has no column for gets a marker instead of a
            // value, so that the row differs rather than being read past its columns. Columns
            // beyond the carried values are not looked at.
            if (!modelo[i] || i >= qryGeral.Colunas())
                linha << (modelo[i] ? ValorTransportado(QStringLiteral("\x01")) : std::nullopt);
            else
                linha << Normalizar(qryGeral.Texto(static_cast<int>(i)));
        }
        linhas << linha;
    }
    return linhas;
}

// The database's rows and the carried ones, each as Chaves gives them.
struct Comparacao {
    QStringList base;
    QStringList transportadas;
};

Comparacao Comparar(Consulta& qryGeral, const QList<QList<ValorTransportado>>& transportadas, const QString& sql)
{
    // Without carried rows there is no first row to serve as model, and two empty lists would pass
    // for equal.
    if (transportadas.isEmpty())
        throw Erro(QStringLiteral("O script não tem as linhas a comparar: %1").arg(sql));
    // The first carried row decides which positions are read for every database row, so the
    // script's rows for one table must leave the same positions to the server.
    return {Chaves(LinhasDaBase(qryGeral, sql, transportadas.first())), Chaves(transportadas)};
}

bool Iguais(Consulta& qryGeral, const QList<QList<ValorTransportado>>& transportadas, const QString& sql)
{
    const Comparacao c = Comparar(qryGeral, transportadas, sql);
    return c.base == c.transportadas;
}

// One shared row is enough for Diferentes. With A and B carried, a database holding A and X is
// Diferentes, while one holding only X is Ausentes, though the year is not empty there.
SituacaoLegado Legado(const Comparacao& c)
{
    if (c.base == c.transportadas)
        return SituacaoLegado::Iguais;
    for (const QString& chave : c.transportadas)
        if (c.base.contains(chave))
            return SituacaoLegado::Diferentes;
    return SituacaoLegado::Ausentes;
}

// The stored source is the text after AS, as the server keeps it.
QByteArray CorpoProcedimento(const QString& texto)
{
    // The match is case-sensitive and takes the first AS, so the carried text needs its header's
    // AS in capitals, with none before it. A text without one is compared whole.
    static const QRegularExpression as(QStringLiteral("\\bAS\\b"));
    const QRegularExpressionMatch m = as.match(texto);
    return ParaWindows1252(Aparar(m.hasMatch() ? QStringView(texto).mid(m.capturedEnd()) : QStringView(texto)));
}

} // namespace

EstadoInstalacao LerEstadoInstalacao(Consulta& qryGeral, const QString& idTabela, const QStringList& linhasScript,
                                     const QString& textoProcedimento)
{
    EstadoInstalacao estado;
    const QString condicao = QStringLiteral(" WHERE ID_TBLIRS2_IRS = ") + idTabela;
    {
        // The block ends the guard's life before the next SQL is set. With a count of zero the
        // default state, Ausente, is returned and nothing else is read.
        qryGeral.DefinirSQL(QStringLiteral("SELECT COUNT(*) FROM V_IRS2") + condicao);
        const FecharAoSair fechar(qryGeral);
        qryGeral.Abrir();
        if (qryGeral.Inteiro(0) == 0)
            return estado;
    }
    // Stops at the first difference: when the V_IRS2 rows differ, V_IRS2_EX is not read.
    estado.conjuntoDifere =
        !Iguais(qryGeral, LinhasTransportadas(linhasScript, QStringLiteral("V_IRS2")),
                QStringLiteral("SELECT * FROM V_IRS2") + condicao)
        || !Iguais(qryGeral, LinhasTransportadas(linhasScript, QStringLiteral("V_IRS2_EX")),
                   QStringLiteral("SELECT * FROM V_IRS2_EX") + condicao);
    // The legacy rows are kept by year, taken from the identifier's first four characters.
    estado.legado = Legado(Comparar(qryGeral, LinhasTransportadas(linhasScript, QStringLiteral("V_IRS")),
                                    QStringLiteral("SELECT * FROM V_IRS WHERE AA_CIVIL_IRS = ") + idTabela.left(4)));
    {
        // The source as the connection's character set gives it back: the
        // bytes the carried text went to the server as.
        qryGeral.DefinirSQL(QStringLiteral("SELECT CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(8000)) FROM RDB$PROCEDURES "
                                           "WHERE RDB$PROCEDURE_NAME = 'V_IRS2_DO_SEL'"));
        const FecharAoSair fechar(qryGeral);
        qryGeral.Abrir();
        const QByteArray fonte = qryGeral.Bytes(0);
        // A procedure that does not exist counts as different. Both sources are trimmed and turned
        // into bytes the same way, so blanks at the ends don't matter, but those inside do.
        estado.procedimentoDifere =
            !qryGeral.TemLinha() || ParaWindows1252(Aparar(DeWindows1252(fonte))) != CorpoProcedimento(textoProcedimento);
    }
    // Incompleto is kept narrow: absent legacy rows together with a changed procedure give
    // Diferente, as adding the legacy rows alone would not complete that set.
    if (!estado.conjuntoDifere && !estado.procedimentoDifere && estado.legado == SituacaoLegado::Iguais)
        estado.situacao = SituacaoConjunto::Completo;
    else if (!estado.conjuntoDifere && !estado.procedimentoDifere && estado.legado == SituacaoLegado::Ausentes)
        estado.situacao = SituacaoConjunto::Incompleto;
    else
        estado.situacao = SituacaoConjunto::Diferente;
    return estado;
}

QStringList DescreverEmFalta(const EstadoInstalacao& estado, const QString& idTabela)
{
    if (estado.situacao != SituacaoConjunto::Incompleto)
        return {};
    return {QStringLiteral("as linhas de IRS de %1").arg(idTabela.left(4))};
}

QString EnumerarPartes(const QStringList& partes)
{
    if (partes.size() < 2)
        return partes.join(QString());
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + partes.last();
}

QString Faltam(const QStringList& emFalta)
{
    // The verb is chosen by the article that opens the part, so each part must start with one: "o
    // procedimento" takes "falta", while "as linhas" or two parts take "faltam".
    const bool singular = emFalta.size() == 1 && !emFalta.first().startsWith(QStringLiteral("as "))
        && !emFalta.first().startsWith(QStringLiteral("os "));
    return (singular ? QStringLiteral("falta ") : QStringLiteral("faltam ")) + EnumerarPartes(emFalta);
}

QStringList DescreverDiferencas(const EstadoInstalacao& estado, const QString& idTabela)
{
    QStringList diferencas;
    if (estado.situacao == SituacaoConjunto::Ausente)
        return diferencas;
    if (estado.conjuntoDifere)
        diferencas << QString::fromUtf8("as linhas da Tabela de IRS %1 diferem das que esta versão instala").arg(idTabela);
    // Absent legacy rows count here too, so an Incompleto state yields this clause as well as the
    // one from DescreverEmFalta.
    if (estado.legado != SituacaoLegado::Iguais)
        diferencas << QString::fromUtf8("as linhas de IRS de %1 diferem das que esta versão instala").arg(idTabela.left(4));
    if (estado.procedimentoDifere)
        diferencas << QString::fromUtf8("o procedimento V_IRS2_DO_SEL difere do que esta versão instala");
    return diferencas;
}

QString DescreverEstado(const EstadoInstalacao& estado, const QString& idTabela)
{
    switch (estado.situacao) {
    case SituacaoConjunto::Ausente:
        return QString::fromUtf8("A Base de Dados não tem a Tabela de IRS %1.").arg(idTabela);
    case SituacaoConjunto::Diferente:
        return QString::fromUtf8("A Base de Dados tem uma Tabela de IRS %1 diferente da que esta versão instala.")
            .arg(idTabela);
    case SituacaoConjunto::Completo:
        return QString::fromUtf8("A Base de Dados tem a Tabela de IRS %1 completa.").arg(idTabela);
    case SituacaoConjunto::Incompleto:
        break;
    }
    return QString::fromUtf8("A Base de Dados tem a Tabela de IRS %1 gravada, mas %2.")
        .arg(idTabela, Faltam(DescreverEmFalta(estado, idTabela)));
}

QList<LigacaoConcorrente> LerLigacoesConcorrentes(Consulta& qryGeral)
{
    // Firebird fixes its monitoring data at the first read in a transaction, so asking again in
    // the same one shows the same attachments.
    qryGeral.DefinirSQL(QStringLiteral("SELECT MON$USER, MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS FROM MON$ATTACHMENTS "
                                       "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0 "
                                       "ORDER BY MON$ATTACHMENT_ID"));
    const FecharAoSair fechar(qryGeral);
    qryGeral.Abrir();
    QList<LigacaoConcorrente> ligacoes;
    // Normalizar takes off the padding, and a value of blanks alone becomes empty, which
    // DescreverLigacao shows as unknown.
    for (; qryGeral.TemLinha(); qryGeral.Proxima())
        ligacoes << LigacaoConcorrente{Normalizar(qryGeral.Texto(0)), Normalizar(qryGeral.Texto(1)),
                                       Normalizar(qryGeral.Texto(2))};
    return ligacoes;
}

QString DescreverLigacao(const LigacaoConcorrente& ligacao)
{
    const auto ou = [](const QString& texto) { return texto.isEmpty() ? QStringLiteral("(desconhecido)") : texto; };
    // The texts go in through one arg call, which replaces in a single pass: a process name
    // containing "%1" stays as it is.
    return QString::fromUtf8("utilizador %1, endereço %2, processo %3")
        .arg(TextoVisivel(ou(ligacao.utilizador)), TextoVisivel(ou(ligacao.endereco)), TextoVisivel(ou(ligacao.processo)));
}
