/*
 * Pins the SQL script held as a resource: its bytes and line ends, the order of its statements,
 * its layout, and its bracket rows against a copy of the published tables kept here. Script loads
 * the resource once; Linhas splits it into lines and Instrucoes cuts it into statements, which the
 * tests walk by position or one after another. The expected order is the set's header, 109 bracket
 * rows, COMMIT, DELETE, 60 legacy rows and a last COMMIT, 173 in all. A change to the script needs
 * a new digest, and often new counts or table values too.
 */
#include "payload/Conjunto.h"
#include "ImprimirQString.h"
#include "payload/Payload.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The published set, as written in the script: limit, rate, amount,
// formula, additional amount, effective rate.
struct Escalao {
    // Kept as text, because the tests compare the digits as written: 0.0 and 0.00 are different
    // values here. NULL stands for the SQL keyword, and an empty formula for a row that has none.
    const char* limite;
    const char* taxa;
    const char* abater;
    const char* formula;
    const char* adicional;
    const char* efetiva;
};

struct Combinacao {
    // In the order of the first four values captured from a bracket row. In these tables titulares
    // is 1 or 2, the others 0 or 1.
    int casado, titulares, dependentes, deficiente;
    bool operator==(const Combinacao&) const = default;
};

struct Tabela {
    // The script writes each bracket once for each of these, in this order, before it goes on to
    // the next bracket.
    std::vector<Combinacao> combinacoes;
    std::vector<Escalao> escaloes;
};

const char* const kFormula2 = "0.0875 * 2.60 * ( 1337.54 - VLSUJIRS )";
const char* const kFormula3 = "0.1099 * 1.35 * ( 1652.49 - VLSUJIRS )";

std::vector<Escalao> EscaloesSemDependentes(const char* adicional)
{
    return {
        {"966.00", "0.00", "0.00", "", "0.00", "0.0"},
        {"1042.00", "8.75", "NULL", kFormula2, adicional, "2.3"},
        {"1108.00", "10.99", "NULL", kFormula3, adicional, "3.7"},
        {"1154.00", "10.99", "80.79", "", adicional, "4.0"},
        {"1212.00", "14.84", "125.22", "", adicional, "4.5"},
        {"1819.00", "16.87", "149.83", "", adicional, "8.6"},
        {"2119.00", "21.77", "238.97", "", adicional, "10.5"},
        {"2499.00", "24.43", "295.34", "", adicional, "12.6"},
        {"3305.00", "26.85", "355.82", "", adicional, "16.1"},
        {"5547.00", "27.79", "386.89", "", adicional, "20.8"},
        {"20221.00", "31.46", "590.47", "", adicional, "28.5"},
        {"999999.99", "33.02", "905.92", "", adicional, "NULL"},
    };
}

// Index t here is table t + 1 of the script. Combinations times brackets give 36, 12, 20, 14, 7, 8
// and 12 rows for the seven tables, which add up to the 109 of kEscaloes. In each table the limits
// rise and the last one is 999999.99, with NULL as effective rate.
const std::array<Tabela, 7>& Tabelas()
{
    static const std::array<Tabela, 7> tabelas = {{
        {{{0, 1, 0, 0}, {1, 2, 0, 0}, {1, 2, 1, 0}}, EscaloesSemDependentes("21.43")},
        {{{0, 1, 1, 0}}, EscaloesSemDependentes("34.29")},
        {{{1, 1, 0, 0}, {1, 1, 1, 0}},
         {
             {"1226.00", "0.00", "0.00", "", "0.00", "0.0"},
             {"1267.00", "7.28", "89.26", "", "42.86", "0.2"},
             {"1602.00", "9.64", "119.17", "", "42.86", "2.2"},
             {"1962.00", "10.99", "140.80", "", "42.86", "3.8"},
             {"2240.00", "13.57", "191.42", "", "42.86", "5.0"},
             {"2900.00", "15.94", "244.51", "", "42.86", "7.5"},
             {"3389.00", "17.99", "303.96", "", "42.86", "9.0"},
             {"5965.00", "20.17", "377.85", "", "42.86", "13.8"},
             {"20265.00", "27.10", "791.23", "", "42.86", "23.2"},
             {"999999.99", "33.02", "1990.92", "", "42.86", "NULL"},
         }},
        {{{0, 1, 0, 1}, {1, 2, 0, 1}},
         {
             {"2119.00", "0.00", "0.00", "", "0.00", "0.0"},
             {"2492.00", "21.77", "464.51", "", "0.00", "3.1"},
             {"2748.00", "24.43", "530.80", "", "0.00", "5.1"},
             {"3012.00", "26.85", "597.31", "", "0.00", "7.0"},
             {"4883.00", "27.79", "625.63", "", "0.00", "15.0"},
             {"20468.00", "31.02", "783.36", "", "0.00", "27.2"},
             {"999999.99", "32.55", "1096.53", "", "0.00", "NULL"},
         }},
        {{{0, 1, 1, 1}},
         {
             {"2339.00", "0.00", "0.00", "", "0.00", "0.0"},
             {"2488.00", "21.77", "511.64", "", "42.86", "1.2"},
             {"3479.00", "24.43", "577.83", "", "42.86", "7.8"},
             {"3728.00", "26.85", "662.03", "", "42.86", "9.1"},
             {"6687.00", "27.79", "697.08", "", "42.86", "17.4"},
             {"20468.00", "31.02", "913.08", "", "42.86", "26.6"},
             {"999999.99", "32.55", "1226.25", "", "42.86", "NULL"},
         }},
        {{{1, 2, 1, 1}},
         {
             {"2143.00", "0.00", "0.00", "", "0.00", "0.0"},
             {"2790.00", "16.87", "363.67", "", "21.43", "3.8"},
             {"3215.00", "21.77", "500.38", "", "21.43", "6.2"},
             {"3479.00", "24.43", "585.90", "", "21.43", "7.6"},
             {"5915.00", "26.85", "670.10", "", "21.43", "15.5"},
             {"6687.00", "27.79", "725.71", "", "21.43", "16.9"},
             {"20468.00", "31.02", "941.71", "", "21.43", "26.4"},
             {"999999.99", "32.55", "1254.88", "", "21.43", "NULL"},
         }},
        {{{1, 1, 0, 1}, {1, 1, 1, 1}},
         {
             {"2897.00", "0.00", "0.00", "", "0.00", "0.0"},
             {"4503.00", "15.94", "461.79", "", "42.86", "5.7"},
             {"6818.00", "17.99", "554.11", "", "42.86", "9.9"},
             {"6916.00", "20.17", "702.75", "", "42.86", "9.8"},
             {"20468.00", "29.26", "1331.42", "", "42.86", "22.8"},
             {"999999.99", "32.55", "2004.82", "", "42.86", "NULL"},
         }},
    }};
    return tabelas;
}

const QByteArray& Script()
{
    static const QByteArray script = CarregarRecursoTexto(QStringLiteral("script_sql"));
    return script;
}

QStringList Linhas()
{
    QStringList linhas = QString::fromLatin1(Script()).split(QStringLiteral("\r\n"));
    linhas.removeLast(); // what follows the last CR LF
    return linhas;
}

// A statement as cut at every ";" that ends a line, with the comment line in
// front of it, if any, kept apart.
struct Instrucao {
    QString comentario;
    QString texto;
};

// Searches for a semicolon followed by CR LF and takes what lies between two such cuts, trimmed.
// If that is more than one line, the first goes to comentario: for table 1 the lines are the
// comment, an empty line and the INSERT, and the last trim drops the empty one. A statement with
// no comment must therefore sit on one line, or its first line would be taken for a comment.
// resto, when given, receives what follows the last semicolon.
std::vector<Instrucao> Instrucoes(QString* resto = nullptr)
{
    std::vector<Instrucao> instrucoes;
    const QString script = QString::fromLatin1(Script());
    qsizetype inicio = 0;
    for (qsizetype fim = script.indexOf(QStringLiteral(";\r\n")); fim >= 0;
         fim = script.indexOf(QStringLiteral(";\r\n"), inicio)) {
        QStringList linhas = script.mid(inicio, fim - inicio).trimmed().split(QStringLiteral("\r\n"));
        Instrucao instrucao;
        if (linhas.size() > 1)
            instrucao.comentario = linhas.takeFirst();
        instrucao.texto = linhas.join(QStringLiteral("\r\n")).trimmed();
        instrucoes.push_back(instrucao);
        inicio = fim + 1;
    }
    if (resto)
        *resto = script.mid(inicio);
    return instrucoes;
}

// No semicolon in these three, since Instrucoes cuts it off; the layout test adds it back.
const QString kCabecalho = QStringLiteral("INSERT INTO V_IRS2 VALUES (2026011, 2026, 01, CURRENT_DATE, '2026.02.03')");
const QString kDelete = QStringLiteral("DELETE FROM V_IRS WHERE (AA_CIVIL_IRS = 2026)");
const QString kCommit = QStringLiteral("COMMIT");

// Groups 1 to 4 are the combination, 5 the limit, 6 the rate, 7 the amount, 8 the formula without
// its quotes, 9 the additional amount and 10 the effective rate. The anchors make the whole
// statement match, so a row with an extra value or another set number fails.
const QRegularExpression kEscalao(QStringLiteral(
    R"(^INSERT INTO V_IRS2_EX VALUES \(gen_id\(V_IRS2_EX, 1\), 2026011, )"
    R"((\d+), (\d+), (\d+), (\d+), ([^,]+), ([^,]+), ([^,]+), '([^']*)', ([^,]+), ([^,]+)\)$)"));
const QRegularExpression kAntiga(QStringLiteral(
    R"(^INSERT INTO V_IRS VALUES\(gen_id\(V_IRS, 1\), 2026, (\d), (\d), (\d), (\d), 0, 999999\.99\)$)"));

constexpr std::size_t kEscaloes = 109;
constexpr std::size_t kAntigas = 60;

} // namespace

TEST(ConteudoScript, EAsciiComFinsDeLinhaCrLf)
{
    const QByteArray& script = Script();
    EXPECT_EQ(script.size(), 17757);
    // Equal counts of pairs, LF and CR mean that neither character stands alone anywhere.
    EXPECT_EQ(script.count("\r\n"), 198);
    EXPECT_EQ(script.count('\n'), 198);
    EXPECT_EQ(script.count('\r'), 198);
    EXPECT_TRUE(script.endsWith("COMMIT;\r\n\r\n"));
    for (qsizetype i = 0; i < script.size(); ++i) {
        const auto byte = static_cast<unsigned char>(script.at(i));
        ASSERT_TRUE((byte >= 0x20 && byte <= 0x7E) || byte == '\r' || byte == '\n')
            << "byte " << int(byte) << " at " << i;
    }
    // Any changed byte alters this digest, so an intended change to the script needs a new value
    // here, as well as a new size if the length moved.
    EXPECT_EQ(QCryptographicHash::hash(script, QCryptographicHash::Sha256).toHex(),
              "7936f396c51ca1c4df00ebf835c3cb1e272ab89926164500f635dfb269648a53");
}

TEST(ConteudoScript, AsInstrucoesSeguemOsPassos)
{
    QString resto;
    const std::vector<Instrucao> instrucoes = Instrucoes(&resto);
    // Stops here on a wrong count, because the steps below index the list without a check of their
    // own.
    ASSERT_EQ(instrucoes.size(), 173u);
    EXPECT_EQ(resto, QStringLiteral("\r\n\r\n"));

    // i runs from the header at 0 through brackets 1 to 109, COMMIT 110, DELETE 111 and legacy
    // rows 112 to 171 to the last COMMIT at 172.
    std::size_t i = 0;
    EXPECT_EQ(instrucoes[i++].texto, kCabecalho);
    for (std::size_t n = 0; n < kEscaloes; ++n, ++i)
        EXPECT_TRUE(instrucoes[i].texto.startsWith(QStringLiteral("INSERT INTO V_IRS2_EX "))) << i;
    EXPECT_EQ(instrucoes[i++].texto, kCommit);
    EXPECT_EQ(instrucoes[i].comentario, QStringLiteral("/* --- */"));
    EXPECT_EQ(instrucoes[i++].texto, kDelete);
    for (std::size_t n = 0; n < kAntigas; ++n, ++i)
        EXPECT_TRUE(instrucoes[i].texto.startsWith(QStringLiteral("INSERT INTO V_IRS VALUES("))) << i;
    EXPECT_EQ(instrucoes[i++].texto, kCommit);
    EXPECT_EQ(i, instrucoes.size());
}

// Empty lines and comment lines stand where the layout puts them.
TEST(ConteudoScript, DisposicaoDasLinhas)
{
    const QStringList linhas = Linhas();
    // 198 is 2 lines for the header, 7 tables of 3 lines and their 109 rows, 4 lines up to the
    // DELETE, 60 legacy rows and 2 at the end.
    ASSERT_EQ(linhas.size(), 198);
    qsizetype l = 0;
    EXPECT_EQ(linhas[l++], kCabecalho + u';');
    EXPECT_EQ(linhas[l++], QString());
    for (std::size_t t = 0; t < Tabelas().size(); ++t) {
        EXPECT_EQ(linhas[l++], QStringLiteral("/* tabela %1 */").arg(t + 1));
        EXPECT_EQ(linhas[l++], QString());
        const std::size_t linhasTabela = Tabelas()[t].combinacoes.size() * Tabelas()[t].escaloes.size();
        for (std::size_t n = 0; n < linhasTabela; ++n, ++l)
            EXPECT_TRUE(linhas[l].startsWith(QStringLiteral("INSERT INTO V_IRS2_EX ")) && linhas[l].endsWith(u';'))
                << "line " << l + 1;
        EXPECT_EQ(linhas[l++], QString());
    }
    EXPECT_EQ(linhas[l++], kCommit + u';');
    EXPECT_EQ(linhas[l++], QString());
    EXPECT_EQ(linhas[l++], QStringLiteral("/* --- */"));
    EXPECT_EQ(linhas[l++], kDelete + u';');
    // chopped removes the semicolon, since kAntiga ends at the closing bracket.
    for (std::size_t n = 0; n < kAntigas; ++n, ++l)
        EXPECT_TRUE(kAntiga.match(linhas[l].chopped(1)).hasMatch()) << "line " << l + 1;
    EXPECT_EQ(linhas[l++], kCommit + u';');
    EXPECT_EQ(linhas[l++], QString());
    EXPECT_EQ(l, linhas.size());
}

TEST(ConteudoScript, OsEscaloesCorrespondemAsSeteTabelas)
{
    const std::vector<Instrucao> instrucoes = Instrucoes();
    std::size_t i = 1; // after the set header
    for (std::size_t t = 0; t < Tabelas().size(); ++t) {
        const Tabela& tabela = Tabelas()[t];
        SCOPED_TRACE(testing::Message() << "tabela " << t + 1);
        // Brackets outside, combinations inside: in table 1 positions 1 to 3 are the first bracket
        // and 4 to 6 the second. Swapping the loops would pair rows with the wrong values.
        for (std::size_t e = 0; e < tabela.escaloes.size(); ++e) {
            const Escalao& esperado = tabela.escaloes[e];
            for (std::size_t k = 0; k < tabela.combinacoes.size(); ++k) {
                const Combinacao& combinacao = tabela.combinacoes[k];
                SCOPED_TRACE(testing::Message() << "escalao " << e + 1 << ", instrucao " << i + 1);
                const QRegularExpressionMatch linha = kEscalao.match(instrucoes[i].texto);
                ASSERT_TRUE(linha.hasMatch()) << instrucoes[i].texto.toStdString();
                // The comment stands once, in front of the table's first row; the other rows must
                // carry none.
                const bool primeiraDaTabela = e == 0 && k == 0;
                EXPECT_EQ(instrucoes[i].comentario,
                          primeiraDaTabela ? QStringLiteral("/* tabela %1 */").arg(t + 1) : QString());
                const Combinacao lida{linha.captured(1).toInt(), linha.captured(2).toInt(), linha.captured(3).toInt(),
                                      linha.captured(4).toInt()};
                EXPECT_EQ(lida, combinacao);
                EXPECT_EQ(linha.captured(5), QLatin1String(esperado.limite));
                EXPECT_EQ(linha.captured(6), QLatin1String(esperado.taxa));
                EXPECT_EQ(linha.captured(7), QLatin1String(esperado.abater));
                EXPECT_EQ(linha.captured(8), QLatin1String(esperado.formula));
                EXPECT_EQ(linha.captured(9), QLatin1String(esperado.adicional));
                EXPECT_EQ(linha.captured(10), QLatin1String(esperado.efetiva));
                ++i;
            }
        }
    }
    EXPECT_EQ(i, 1 + kEscaloes);
}

// What holds for every bracket, read off the script itself.
TEST(ConteudoScript, OsEscaloesSeguemARegraDeEscrita)
{
    const QRegularExpression formula(QStringLiteral(R"(^(0\.\d{4}) \* \d+\.\d{2} \* \( \d+\.\d{2} - VLSUJIRS \)$)"));
    const QRegularExpression duasDecimais(QStringLiteral(R"(^\d+\.\d{2}$)"));
    const QRegularExpression umaDecimal(QStringLiteral(R"(^\d+\.\d$)"));
    const std::vector<Instrucao> instrucoes = Instrucoes();
    std::size_t formulas = 0;
    for (std::size_t i = 1; i <= kEscaloes; ++i) {
        const QRegularExpressionMatch linha = kEscalao.match(instrucoes[i].texto);
        ASSERT_TRUE(linha.hasMatch()) << i;
        for (int c : {5, 6, 9})
            EXPECT_TRUE(duasDecimais.match(linha.captured(c)).hasMatch()) << i << ": " << c;
        const QString abater = linha.captured(7);
        const QString textoFormula = linha.captured(8);
        // A row has either a fixed amount or a formula: NULL in the amount calls for a formula,
        // and an amount for an empty one.
        if (abater == QLatin1String("NULL")) {
            const QRegularExpressionMatch f = formula.match(textoFormula);
            ASSERT_TRUE(f.hasMatch()) << i;
            // The formula repeats the rate as a fraction, 0.0875 for 8.75, and the two must agree.
            EXPECT_DOUBLE_EQ(f.captured(1).toDouble(), linha.captured(6).toDouble() / 100) << i;
            ++formulas;
        } else {
            EXPECT_TRUE(duasDecimais.match(abater).hasMatch()) << i;
            EXPECT_TRUE(textoFormula.isEmpty()) << i;
        }
        const QString efetiva = linha.captured(10);
        EXPECT_TRUE(efetiva == QLatin1String("NULL") || umaDecimal.match(efetiva).hasMatch()) << i;
        // The top bracket has no effective rate, and no other row may lack one.
        EXPECT_EQ(efetiva == QLatin1String("NULL"), linha.captured(5) == QLatin1String("999999.99")) << i;
    }
    EXPECT_EQ(formulas, 2u * 3 + 2u); // brackets 2 and 3 of table 1 (three combinations) and of table 2
}

TEST(ConteudoScript, AsLinhasLegadasPercorremOsSeusGrupos)
{
    const std::vector<Instrucao> instrucoes = Instrucoes();
    // Each group holds the first three values of a row and runs through 0 to 9 in the fourth,
    // which gives the 60 rows. The order is the script's own.
    const std::array<std::array<int, 3>, 6> grupos = {{{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 0, 2}, {1, 1, 1}, {1, 1, 2}}};
    std::size_t i = kEscaloes + 3; // header, brackets, COMMIT, DELETE
    for (const auto& grupo : grupos)
        for (int d = 0; d <= 9; ++d, ++i) {
            const QRegularExpressionMatch linha = kAntiga.match(instrucoes[i].texto);
            ASSERT_TRUE(linha.hasMatch()) << instrucoes[i].texto.toStdString();
            EXPECT_EQ(linha.captured(1).toInt(), grupo[0]) << i;
            EXPECT_EQ(linha.captured(2).toInt(), grupo[1]) << i;
            EXPECT_EQ(linha.captured(3).toInt(), grupo[2]) << i;
            EXPECT_EQ(linha.captured(4).toInt(), d) << i;
        }
    // One statement is left, the closing COMMIT: i ends at 112 + 60 = 172 of 173.
    EXPECT_EQ(i + 1, instrucoes.size());
}

// The screening lets a statement through only when one allowed beginning
// stands at its head and none of them occurs anywhere else.
TEST(ConteudoScript, CadaInstrucaoPassaATriagem)
{
    // The dot does not match a line feed here, so the greedy match stays on the comment's own line
    // and leaves the statement below it.
    const QRegularExpression comentario(QStringLiteral(R"((\/\*.*\*\/))"), QRegularExpression::MultilineOption);
    const QRegularExpression palavraAs(QStringLiteral(R"(\bAS\b)"), QRegularExpression::CaseInsensitiveOption);
    // The first one also fits V_IRS2 and V_IRS2_EX, whose names begin the same way, so it covers
    // three tables.
    const std::array<QString, 3> inicios = {QStringLiteral("INSERT INTO V_IRS"), QStringLiteral("DELETE FROM V_IRS"),
                                            kCommit};
    for (const Instrucao& instrucao : Instrucoes()) {
        const QString completa = instrucao.comentario + QStringLiteral("\r\n") + instrucao.texto;
        QString limpa = completa;
        limpa.remove(comentario);
        limpa = limpa.trimmed();
        EXPECT_EQ(limpa, instrucao.texto);
        qsizetype ocorrencias = 0;
        bool noInicio = false;
        for (const QString& inicio : inicios) {
            // The counts are added up over the beginnings, so a COMMIT inside an INSERT would give
            // 2 and fail.
            ocorrencias += limpa.count(inicio);
            noInicio = noInicio || limpa.startsWith(inicio);
        }
        EXPECT_TRUE(noInicio) << limpa.toStdString();
        EXPECT_EQ(ocorrencias, 1) << limpa.toStdString();
        EXPECT_FALSE(limpa.contains(u';')) << limpa.toStdString();
        EXPECT_FALSE(limpa.contains(QStringLiteral("/*"))) << limpa.toStdString();
        EXPECT_FALSE(palavraAs.match(limpa).hasMatch()) << limpa.toStdString();
    }
}

// The window offers the set by the identifier that the script writes into
// the header and every bracket row, and the update tests for it by the same.
TEST(ConteudoScript, LevaOIdentificadorDoConjunto)
{
    const QString id = IdentificadorConjunto();
    // The space after V_IRS2 keeps the bracket rows out of the header count.
    const QRegularExpression cabecalho(QStringLiteral(R"(^INSERT INTO V_IRS2 VALUES \((\d+), )"));
    const QRegularExpression escalao(QStringLiteral(R"(^INSERT INTO V_IRS2_EX VALUES \(gen_id\(V_IRS2_EX, 1\), (\d+), )"));
    std::size_t cabecalhos = 0;
    std::size_t escaloes = 0;
    for (const Instrucao& instrucao : Instrucoes()) {
        if (const auto m = cabecalho.match(instrucao.texto); m.hasMatch()) {
            ++cabecalhos;
            EXPECT_EQ(m.captured(1), id);
        }
        if (const auto m = escalao.match(instrucao.texto); m.hasMatch()) {
            ++escaloes;
            EXPECT_EQ(m.captured(1), id) << instrucao.texto.toStdString();
        }
    }
    EXPECT_EQ(cabecalhos, 1u);
    EXPECT_EQ(escaloes, kEscaloes);
    // The identifier begins with the year: 2026011 gives 2026.
    EXPECT_TRUE(DespachoConjunto().contains(id.left(4))) << "the dispatch is of the set's year";
}
