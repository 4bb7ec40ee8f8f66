#include "update/DescricaoInstalacao.h"

QList<ParteEmFalta> DescreverEmFalta(const EstadoInstalacao& estado, const QString& idTabela)
{
    if (estado.situacao != SituacaoConjunto::Incompleto)
        return {};
    return {{QStringLiteral("as linhas de IRS de %1").arg(idTabela.left(4)), ParteEmFalta::Numero::Plural}};
}

QString EnumerarPartes(const QStringList& partes)
{
    if (partes.size() < 2)
        return partes.join(QString());
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + partes.last();
}

QStringList NomesDasPartes(const QList<ParteEmFalta>& partes)
{
    QStringList nomes;
    for (const ParteEmFalta& parte : partes)
        nomes << parte.nome;
    return nomes;
}

QString Faltam(const QList<ParteEmFalta>& emFalta)
{
    const bool singular = emFalta.size() == 1 && emFalta.first().numero == ParteEmFalta::Numero::Singular;
    return (singular ? QStringLiteral("falta ") : QStringLiteral("faltam ")) + EnumerarPartes(NomesDasPartes(emFalta));
}

QStringList DescreverDiferencas(const EstadoInstalacao& estado, const QString& idTabela)
{
    QStringList diferencas;
    const QString ano = idTabela.left(4);
    switch (estado.situacao) {
    case SituacaoConjunto::Ausente:
        return diferencas;
    case SituacaoConjunto::EscaloesSemCabecalho:
        return {QString::fromUtf8("há %1 escalões da Tabela de IRS %2 em V_IRS2_EX sem a sua linha em V_IRS2")
                    .arg(estado.escaloes)
                    .arg(idTabela)};
    default:
        break;
    }
    if (estado.conjuntoDifere)
        diferencas
            << QString::fromUtf8("as linhas da Tabela de IRS %1 diferem das que esta versão instala").arg(idTabela);
    switch (estado.legado) {
    case SituacaoLegado::Iguais:
        break;
    case SituacaoLegado::Ausentes:
        diferencas << QString::fromUtf8("não há linhas de IRS de %1").arg(ano);
        break;
    case SituacaoLegado::AnterioresAoConjunto:
    case SituacaoLegado::Diferentes:
        diferencas << (estado.semVersoes
                           ? QString::fromUtf8("as linhas de IRS de %1 diferem das que esta versão "
                                               "instala (este servidor não diz quando foram escritas)")
                           : QString::fromUtf8("as linhas de IRS de %1 diferem das que esta versão instala"))
                          .arg(ano);
        break;
    }
    if (estado.procedimento == SituacaoProcedimento::Diferente)
        diferencas << QString::fromUtf8("o procedimento V_IRS2_DO_SEL difere do que esta versão instala");
    else if (estado.procedimento == SituacaoProcedimento::Ausente)
        diferencas << QString::fromUtf8("falta o procedimento V_IRS2_DO_SEL");
    return diferencas;
}

namespace {

// "a, b nem c".
QString EnumerarNem(const QStringList& partes)
{
    if (partes.size() < 2)
        return partes.join(QString());
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" nem ") + partes.last();
}

} // namespace

QString DescreverEstado(const EstadoInstalacao& estado, const QString& idTabela)
{
    if (estado.situacao == SituacaoConjunto::Completo)
        return QString::fromUtf8("A Base de Dados tem a Tabela de IRS %1 completa.").arg(idTabela);
    // In the order the update writes them: the procedure, the set, the
    // year's legacy rows.
    QStringList tem, naoTem;
    switch (estado.procedimento) {
    case SituacaoProcedimento::Igual:
        tem << QString::fromUtf8("o procedimento V_IRS2_DO_SEL desta versão");
        break;
    case SituacaoProcedimento::Diferente:
        tem << QString::fromUtf8("um procedimento V_IRS2_DO_SEL diferente do desta versão");
        break;
    case SituacaoProcedimento::Ausente:
        naoTem << QString::fromUtf8("o procedimento V_IRS2_DO_SEL");
        break;
    }
    switch (estado.situacao) {
    case SituacaoConjunto::Ausente:
        naoTem << QString::fromUtf8("a Tabela de IRS %1").arg(idTabela);
        break;
    case SituacaoConjunto::EscaloesSemCabecalho:
        tem << QString::fromUtf8("%1 escalões da Tabela de IRS %2 sem a sua linha em V_IRS2")
                   .arg(estado.escaloes)
                   .arg(idTabela);
        break;
    default:
        tem << (estado.conjuntoDifere
                    ? QString::fromUtf8("uma Tabela de IRS %1 diferente da desta versão").arg(idTabela)
                    : QString::fromUtf8("a Tabela de IRS %1 desta versão").arg(idTabela));
        break;
    }
    const QString legado = QString::fromUtf8("as linhas de IRS de %1 desta versão").arg(idTabela.left(4));
    (estado.legado == SituacaoLegado::Iguais ? tem : naoTem) << legado;
    if (tem.isEmpty())
        return QString::fromUtf8("A Base de Dados não tem %1.").arg(EnumerarNem(naoTem));
    if (naoTem.isEmpty())
        return QString::fromUtf8("A Base de Dados tem %1.").arg(EnumerarPartes(tem));
    return QString::fromUtf8("A Base de Dados tem %1, mas não tem %2.").arg(EnumerarPartes(tem), EnumerarNem(naoTem));
}
