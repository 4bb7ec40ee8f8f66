#include "Auxiliares.h"

#include <functional>

namespace {

qint64 Existe(const BasePayroll& base, const QString& tabelaDeSistema, const QString& coluna, const QString& nome)
{
    return base.Inteiro(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'").arg(tabelaDeSistema, coluna, nome));
}

} // namespace

// Each variant differs from the default database in the one thing it names.
TEST(BasePayroll, Variantes)
{
    struct Caso {
        const char* nome;
        std::function<void(VariantePayroll&)> editar;
        std::function<qint64(const BasePayroll&)> medir;
        qint64 porOmissao;
        qint64 naVariante;
    };
    const Caso casos[] = {
        { "semTabelaV_IRS2", [](VariantePayroll& v) { v.semTabelaV_IRS2 = true; },
            [](const BasePayroll& b) {
                return Existe(
                    b, QStringLiteral("RDB$RELATIONS"), QStringLiteral("RDB$RELATION_NAME"), QStringLiteral("V_IRS2"));
            },
            1, 0 },
        { "semModuloV", [](VariantePayroll& v) { v.semModuloV = true; },
            [](const BasePayroll& b) {
                return b.ContarLinhas(QStringLiteral("NTQ$MODULE"), QStringLiteral("DS_MODULE = 'V'")) * 10
                    + b.ContarLinhas(QStringLiteral("NTQ$MODULE"));
            },
            12, 1 },
        { "semTabelaModulo", [](VariantePayroll& v) { v.semTabelaModulo = true; },
            [](const BasePayroll& b) {
                return Existe(b, QStringLiteral("RDB$RELATIONS"), QStringLiteral("RDB$RELATION_NAME"),
                    QStringLiteral("NTQ$MODULE"));
            },
            1, 0 },
        { "comConjunto2026011", [](VariantePayroll& v) { v.comConjunto2026011 = true; },
            [](const BasePayroll& b) {
                return b.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")) * 10
                    + b.ContarLinhas(QStringLiteral("V_IRS2_EX"), QStringLiteral("ID_TBLIRS2_IRS = 2026011"));
            },
            0, 12 },
        { "semProcedimento", [](VariantePayroll& v) { v.semProcedimento = true; },
            [](const BasePayroll& b) {
                return Existe(b, QStringLiteral("RDB$PROCEDURES"), QStringLiteral("RDB$PROCEDURE_NAME"),
                    QStringLiteral("V_IRS2_DO_SEL"));
            },
            1, 0 },
        { "legadoFalha", [](VariantePayroll& v) { v.legadoFalha = true; },
            [](const BasePayroll& b) {
                try {
                    b.Executar(
                        QStringLiteral("INSERT INTO V_IRS VALUES (gen_id(V_IRS, 1), 2026, 0, 0, 1, 0, 0, 999999.99)"));
                } catch (const ErroBD&) {
                    return qint64 { -1 };
                }
                return b.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026"));
            },
            3, -1 },
        { "semChaveEscaloes", [](VariantePayroll& v) { v.semChaveEscaloes = true; },
            [](const BasePayroll& b) {
                try {
                    b.Executar(
                        QStringLiteral("INSERT INTO V_IRS2_EX (ID_TBLIRS2EX_IRX, ID_TBLIRS2_IRS) VALUES (-1, 2026011)"));
                } catch (const ErroBD&) {
                    return qint64 { -1 };
                }
                return b.ContarLinhas(QStringLiteral("V_IRS2_EX"));
            },
            -1, 1 },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        VariantePayroll variante;
        caso.editar(variante);
        EXPECT_EQ(caso.medir(BasePayroll()), caso.porOmissao);
        EXPECT_EQ(caso.medir(BasePayroll(variante)), caso.naVariante);
    }
}

TEST(BasePayroll, OProcedimentoInicialESelecionavelESemLinhas)
{
    const BasePayroll base;
    EXPECT_EQ(base.Inteiro(QStringLiteral("SELECT COUNT(*) FROM v_irs2_do_sel(2026011, 0, 1)")), 0);
}

TEST(BasePayroll, ApagarOCabecalhoApagaOsEscaloes)
{
    VariantePayroll variante;
    variante.comConjunto2026011 = true;
    const BasePayroll base(variante);
    base.Executar(QStringLiteral("DELETE FROM V_IRS2 WHERE ID_TBLIRS2_IRS = 2026011"));
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2_EX")), 0);
}

TEST(BasePayroll, LinhasLeTodasAsColunas)
{
    const BasePayroll base;
    const QList<QStringList> linhas = base.Linhas(
        QStringLiteral("SELECT AA_CIVIL_IRS, VL_MAXIMO_IRS FROM V_IRS WHERE AA_CIVIL_IRS = 2026 ORDER BY ID_IRS"));
    EXPECT_EQ(linhas,
        (QList<QStringList> { { QStringLiteral("2026"), QStringLiteral("888888.88") },
            { QStringLiteral("2026"), QStringLiteral("888888.88") } }));
}
