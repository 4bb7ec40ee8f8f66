#include "update/EstadoInstalacao.h"

#include "update/Aparar.h"
#include "db/Consulta.h"
#include "db/ErroBD.h"
#include "update/LinhasTransportadas.h"
#include "shell/Erro.h"
#include "shell/Windows1252.h"

#include <QRegularExpression>

namespace {

// The database's rows, read at the positions the carried rows give.
QList<LinhaTransportada> LinhasDaBase(Consulta& qryGeral, const QString& sql, const LinhaTransportada& modelo)
{
    qryGeral.DefinirSQL(sql);
    const FecharAoSair fechar(qryGeral);
    qryGeral.Abrir();
    QList<LinhaTransportada> linhas;
    for (; qryGeral.TemLinha(); qryGeral.Proxima()) {
        LinhaTransportada linha;
        for (qsizetype i = 0; i < modelo.size(); ++i) {
            if (!modelo[i] || i >= qryGeral.Colunas())
                linha << (modelo[i] ? ValorTransportado(QStringLiteral("X")) : std::nullopt);
            else
                linha << Comparavel(qryGeral.TextoOuNulo(static_cast<int>(i)));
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

Comparacao Comparar(Consulta& qryGeral, const QList<LinhaTransportada>& transportadas, const QString& sql)
{
    if (transportadas.isEmpty())
        throw Erro(QStringLiteral("O script não tem as linhas a comparar: %1").arg(sql));
    return {Chaves(LinhasDaBase(qryGeral, sql, transportadas.first())), Chaves(transportadas)};
}

bool Iguais(Consulta& qryGeral, const QList<LinhaTransportada>& transportadas, const QString& sql)
{
    const Comparacao c = Comparar(qryGeral, transportadas, sql);
    return c.base == c.transportadas;
}

// The count of one statement of one integer column.
qint64 Contar(Consulta& qryGeral, const QString& sql)
{
    qryGeral.DefinirSQL(sql);
    const FecharAoSair fechar(qryGeral);
    qryGeral.AbrirValorInteiro();
    return qryGeral.Inteiro(0);
}

// The column RDB$RECORD_VERSION unknown: a server before 3.0.
bool SemVersoesDeRegisto(const std::exception& erro)
{
    const auto* bd = dynamic_cast<const ErroBD*>(&erro);
    return bd && bd->sqlstate() == QStringLiteral("42S22");
}

// The year's legacy rows, given the comparison of their values: with rows
// other than the carried ones, whether every one was written before the
// set's header, which is what this program leaves when it stops after the
// set's commit.
SituacaoLegado Legado(Consulta& qryGeral, const Comparacao& c, const QString& idTabela, bool& semVersoes)
{
    if (c.base == c.transportadas)
        return SituacaoLegado::Iguais;
    if (c.base.isEmpty())
        return SituacaoLegado::Ausentes;
    try {
        const qint64 naoAnteriores =
            Contar(qryGeral, QStringLiteral("SELECT (SELECT COUNT(*) FROM V_IRS L WHERE L.AA_CIVIL_IRS = %1 "
                                            "AND L.RDB$RECORD_VERSION >= H.RDB$RECORD_VERSION) "
                                            "FROM V_IRS2 H WHERE H.ID_TBLIRS2_IRS = %2")
                                 .arg(idTabela.left(4), idTabela));
        return naoAnteriores == 0 ? SituacaoLegado::AnterioresAoConjunto : SituacaoLegado::Diferentes;
    } catch (const std::exception& erro) {
        if (!SemVersoesDeRegisto(erro))
            throw;
        semVersoes = true;
        return SituacaoLegado::Diferentes;
    }
}

// A list of one query's rows, each as one text of its values, NULL apart.
QStringList LinhasComparaveis(Consulta& consulta, const QString& sql)
{
    consulta.DefinirSQL(sql);
    const FecharAoSair fechar(consulta);
    consulta.Abrir();
    QStringList linhas;
    for (; consulta.TemLinha(); consulta.Proxima()) {
        QStringList valores;
        for (int i = 0; i < consulta.Colunas(); ++i)
            valores << Comparavel(consulta.TextoOuNulo(i));
        linhas << valores.join(QChar(0x1F));
    }
    return linhas;
}

// v_irs2_do_sel's parameters as the server keeps them: direction,
// position, name, domain, mechanism, nullability, default, collation,
// and the column a TYPE OF COLUMN names.
QStringList ParametrosGuardados(Consulta& qryGeral)
{
    return LinhasComparaveis(
        qryGeral,
        QStringLiteral("SELECT RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER, RDB$PARAMETER_NAME, RDB$FIELD_SOURCE, "
                       "RDB$PARAMETER_MECHANISM, RDB$NULL_FLAG, CAST(RDB$DEFAULT_SOURCE AS VARCHAR(8000)), "
                       "RDB$COLLATION_ID, RDB$RELATION_NAME, RDB$FIELD_NAME FROM RDB$PROCEDURE_PARAMETERS "
                       "WHERE RDB$PROCEDURE_NAME = 'V_IRS2_DO_SEL' "
                       "ORDER BY RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER"));
}

// The same rows for the carried header, as the server writes them when it
// compiles it: every parameter of the carried text names a domain, so its
// type is that domain's, whatever the domain is in this database; the
// names in capitals; the default as written after the domain.
QStringList ParametrosTransportados(const QString& textoProcedimento)
{
    static const QRegularExpression cabecalho(
        QStringLiteral("^\\s*ALTER\\s+PROCEDURE\\s+\\w+\\s*\\((.*?)\\)\\s*RETURNS\\s*\\((.*?)\\)\\s*AS\\b"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression parametro(QStringLiteral("^(\\w+)\\s+(\\w+)\\s*(.*)$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = cabecalho.match(textoProcedimento);
    if (!m.hasMatch())
        throw Erro(QString::fromUtf8("O texto do procedimento V_IRS2_DO_SEL não tem o cabeçalho esperado."));
    QStringList linhas;
    for (int tipo = 0; tipo < 2; ++tipo) {
        const QStringList itens = Itens(m.capturedView(tipo + 1));
        for (qsizetype numero = 0; numero < itens.size(); ++numero) {
            const QRegularExpressionMatch p = parametro.match(itens[numero]);
            if (!p.hasMatch())
                throw Erro(QString::fromUtf8("O texto do procedimento V_IRS2_DO_SEL tem um parâmetro inesperado: %1")
                               .arg(itens[numero]));
            const QString padrao = p.captured(3).trimmed();
            linhas << QStringList{Comparavel(QString::number(tipo)),
                                  Comparavel(QString::number(numero)),
                                  Comparavel(p.captured(1).toUpper()),
                                  Comparavel(p.captured(2).toUpper()),
                                  Comparavel(QStringLiteral("0")),
                                  ValorNulo(),
                                  padrao.isEmpty() ? ValorNulo() : Comparavel(padrao),
                                  ValorNulo(),
                                  ValorNulo(),
                                  ValorNulo()}
                          .join(QChar(0x1F));
        }
    }
    return linhas;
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

// The whole procedure against the carried text: its source, and each of
// its parameters with all the server keeps of it.
SituacaoProcedimento Procedimento(Consulta& qryGeral, const QString& textoProcedimento)
{
    {
        // The source as the connection's character set gives it back: the
        // bytes the carried text went to the server as. One longer than
        // is read is another.
        qryGeral.DefinirSQL(
            QStringLiteral("SELECT CAST(SUBSTRING(RDB$PROCEDURE_SOURCE FROM 1 FOR 8000) AS VARCHAR(8000)), "
                           "IIF(CHAR_LENGTH(RDB$PROCEDURE_SOURCE) > 8000, 1, 0) FROM RDB$PROCEDURES "
                           "WHERE RDB$PROCEDURE_NAME = 'V_IRS2_DO_SEL'"));
        const FecharAoSair fechar(qryGeral);
        qryGeral.Abrir();
        if (!qryGeral.TemLinha())
            return SituacaoProcedimento::Ausente;
        const QByteArray fonte = qryGeral.Bytes(0);
        if (qryGeral.Inteiro(1) != 0
            || ParaWindows1252(Aparar(DeWindows1252(fonte))) != CorpoProcedimento(textoProcedimento))
            return SituacaoProcedimento::Diferente;
    }
    return ParametrosGuardados(qryGeral) == ParametrosTransportados(textoProcedimento)
               ? SituacaoProcedimento::Igual
               : SituacaoProcedimento::Diferente;
}

// Whether deleting a V_IRS2 row deletes the V_IRS2_EX rows that name it.
bool ApagaEmCascata(Consulta& qryGeral)
{
    return Contar(qryGeral,
                  QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS C "
                                 "JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
                                 "JOIN RDB$RELATION_CONSTRAINTS U ON U.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
                                 "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                 "WHERE C.RDB$RELATION_NAME = 'V_IRS2_EX' AND C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' "
                                 "AND U.RDB$RELATION_NAME = 'V_IRS2' AND R.RDB$DELETE_RULE = 'CASCADE' "
                                 "AND S.RDB$FIELD_NAME = 'ID_TBLIRS2_IRS'"))
           > 0;
}

} // namespace

EstadoInstalacao LerEstadoInstalacao(Consulta& qryGeral, const QString& idTabela, const QStringList& linhasScript,
                                     const QString& textoProcedimento, PartesLidas partes)
{
    EstadoInstalacao estado;
    const QString condicao = QStringLiteral(" WHERE ID_TBLIRS2_IRS = ") + idTabela;
    const bool presente = Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM V_IRS2") + condicao) > 0;
    // The brackets by the column the listing procedure joins them on.
    estado.escaloes = Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM V_IRS2_EX") + condicao);
    if (!presente && estado.escaloes > 0)
        estado.situacao = SituacaoConjunto::EscaloesSemCabecalho;
    if (!presente && partes == PartesLidas::ComOConjunto)
        return estado;
    estado.conjuntoDifere =
        !Iguais(qryGeral, LinhasTransportadas(linhasScript, QStringLiteral("V_IRS2")),
                QStringLiteral("SELECT * FROM V_IRS2") + condicao)
        || !Iguais(qryGeral, LinhasTransportadas(linhasScript, QStringLiteral("V_IRS2_EX")),
                   QStringLiteral("SELECT * FROM V_IRS2_EX") + condicao);
    const Comparacao legado = Comparar(qryGeral, LinhasTransportadas(linhasScript, QStringLiteral("V_IRS")),
                                       QStringLiteral("SELECT * FROM V_IRS WHERE AA_CIVIL_IRS = ") + idTabela.left(4));
    estado.legado = presente
                        ? Legado(qryGeral, legado, idTabela, estado.semVersoes)
                        : (legado.base == legado.transportadas ? SituacaoLegado::Iguais : SituacaoLegado::Diferentes);
    estado.procedimento = Procedimento(qryGeral, textoProcedimento);
    estado.apagaEmCascata = ApagaEmCascata(qryGeral);
    if (!presente)
        return estado;
    const bool procedimentoIgual = estado.procedimento == SituacaoProcedimento::Igual;
    if (!estado.conjuntoDifere && procedimentoIgual && estado.legado == SituacaoLegado::Iguais)
        estado.situacao = SituacaoConjunto::Completo;
    else if (!estado.conjuntoDifere && procedimentoIgual && estado.legado == SituacaoLegado::AnterioresAoConjunto)
        estado.situacao = SituacaoConjunto::Incompleto;
    else
        estado.situacao = SituacaoConjunto::Diferente;
    return estado;
}
