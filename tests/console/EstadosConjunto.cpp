#include "EstadosConjunto.h"

#include "ProcessoConsola.h"

#include <QFile>
#include <QJsonDocument>
#include <stdexcept>

namespace {

QString Procedimento(const char* corpo)
{
    return QStringLiteral(
               "ALTER PROCEDURE v_irs2_do_sel (id p_integer, tabela p_smallint, version_check p_smallint = null) "
               "RETURNS (remuneracao_mensal p_numeric53, taxa_maxima p_numeric53, parcela vrchar100, "
               "parcela_adicional p_numeric53, taxa_efetiva p_numeric53, tabela_num p_smallint, "
               "designacao_tabela vrchar100) AS ")
        + QString::fromUtf8(corpo);
}

QString Ordenadas(const BasePayroll& base, const QString& sql)
{
    QStringList linhas;
    for (const QStringList& linha : base.LinhasComNulos(sql))
        linhas << linha.join(u'|');
    linhas.sort();
    return linhas.join(u'\n');
}

QString FonteProcedimento(const BasePayroll& base)
{
    return QString::fromLatin1(base.Bytes(QStringLiteral("SELECT CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(8000)) FROM "
                                                         "RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'V_IRS2_DO_SEL'")));
}

// Each parameter with its domain's type, as the server keeps them.
QString ParametrosProcedimento(const BasePayroll& base)
{
    return Ordenadas(
        base, QStringLiteral("SELECT P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER, P.RDB$PARAMETER_NAME, "
                             "P.RDB$FIELD_SOURCE, P.RDB$NULL_FLAG, CAST(P.RDB$DEFAULT_SOURCE AS VARCHAR(8000)), "
                             "P.RDB$PARAMETER_MECHANISM, F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE, "
                             "F.RDB$FIELD_PRECISION, F.RDB$NULL_FLAG, CAST(F.RDB$DEFAULT_SOURCE AS VARCHAR(8000)) "
                             "FROM RDB$PROCEDURE_PARAMETERS P LEFT JOIN RDB$FIELDS F "
                             "ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE WHERE P.RDB$PROCEDURE_NAME = 'V_IRS2_DO_SEL'"));
}

} // namespace

std::unique_ptr<BasePayroll> BaseNoEstado(EstadoConjunto estado, const DefinicoesTeste& definicoes,
                                          VariantePayroll variante)
{
    variante.comConjunto2026011 = estado == EstadoConjunto::ComOutrasLinhas;
    variante.legadoFalha = estado == EstadoConjunto::MeioCaminho;
    auto base = std::make_unique<BasePayroll>(variante);
    if (estado == EstadoConjunto::Nova || estado == EstadoConjunto::ComOutrasLinhas)
        return base;
    definicoes.ListarBases({base->Caminho()});
    // Half-way: a trigger refuses the legacy rows, after the set's commit,
    // and is then dropped.
    const int esperado = estado == EstadoConjunto::MeioCaminho ? 2 : 0;
    if (CorrerConsola({QStringLiteral("--base"), base->Caminho()}).estado != esperado)
        throw std::runtime_error("the first run did not leave the database as it should");
    if (estado == EstadoConjunto::ProcedimentoPosterior)
        base->Executar(Procedimento("BEGIN /* versao posterior do produto */ IF (1 = 0) THEN SUSPEND; END"));
    else if (estado == EstadoConjunto::MeioCaminho)
        base->Executar(QStringLiteral("DROP TRIGGER V_IRS_FALHA"));
    else if (estado == EstadoConjunto::MeioCaminhoOriginal)
        base->Executar(Procedimento("BEGIN IF (1 = 0) THEN SUSPEND; END"));
    return base;
}

QString ConteudoIRS(const BasePayroll& base)
{
    return QStringList{
        Ordenadas(base,
                  QStringLiteral("SELECT ID_TBLIRS2_IRS, AA_TBLIRS2_IRS, NR_TBLIRS2_IRS, DS_TBLIRS2_IRS FROM V_IRS2")),
        Ordenadas(base, QStringLiteral("SELECT ID_TBLIRS2_IRS, IC_CASADO_IRX, NR_TITULARES_IRX, IC_DEPENDENTES_IRX, "
                                       "IC_DEFICIENTE_IRX, VL_INCIDENCIA_IRX, TX_MAXIMA_IRX, VL_ABATER_IRX, "
                                       "DS_ABATER_IRX, VL_ADICIONAL_IRX, TX_EFETIVA_IRX FROM V_IRS2_EX")),
        Ordenadas(base, QStringLiteral("SELECT AA_CIVIL_IRS, IC_CASADO_IRS, IC_DEPENDENTES_IRS, NR_TITULARES_IRS, "
                                       "NR_DEPENDENTES_IRS, VL_MINIMO_IRS, VL_MAXIMO_IRS FROM V_IRS")),
        FonteProcedimento(base),
        ParametrosProcedimento(base),
    }
        .join(QStringLiteral("\n--\n"));
}

QString InstantaneoIRS(const BasePayroll& base)
{
    return QStringList{
        Ordenadas(base, QStringLiteral("SELECT * FROM V_IRS2")),
        Ordenadas(base, QStringLiteral("SELECT * FROM V_IRS2_EX")),
        Ordenadas(base, QStringLiteral("SELECT * FROM V_IRS")),
        FonteProcedimento(base),
        ParametrosProcedimento(base),
    }
        .join(QStringLiteral("\n--\n"));
}

QJsonObject LerRelatorioJson(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
