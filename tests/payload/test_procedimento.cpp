/*
 * Checks the text returned by TextoProcedimentoV_IRS2_DO_SEL purely as a string, without running
 * it against a database. One cached copy feeds every test, either whole or cut into lines at CRLF.
 * Some tests rebuild the expected lines from the flag maps and designation lists and compare them
 * exactly, block after block, down to the last END. The others check rules over the whole text:
 * line endings, block nesting, indentation, keyword case and the Windows-1252 encoding. The shared
 * data is only read, so the tests can run in any order.
 */
#include "DesignacoesTabelas.h"
#include "ImprimirQString.h"
#include "payload/Payload.h"
#include "shell/Windows1252.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

const QString& Texto()
{
    static const QString texto = TextoProcedimentoV_IRS2_DO_SEL();
    return texto;
}

// Blank lines stay in the list as empty strings, so an index here is the line's position in the
// procedure, counted from zero.
QStringList Linhas() { return Texto().split(QStringLiteral("\r\n")); }

// Matches a whole line, indentation included. A missing line is only a non-fatal failure here and
// gives -1, so callers assert on the result before using it as an offset.
qsizetype Linha(const QStringList& linhas, const QString& linha, qsizetype desde = 0)
{
    const qsizetype i = linhas.indexOf(linha, desde);
    EXPECT_GE(i, 0) << "missing line: " << linha.toStdString();
    return i;
}

// The text with every quoted string and comment blanked out, as the
// statement cutter sees its words.
QString SemTextosNemComentarios(const QString& texto)
{
    QString codigo = texto;
    // The quoted alternative can run across line breaks because a negated class matches them. The
    // comment alternative can't, because the dot stops at a newline by default.
    static const QRegularExpression literais(QStringLiteral(R"('[^']*'|/\*.*?\*/)"));
    QRegularExpressionMatchIterator i = literais.globalMatch(texto);
    while (i.hasNext()) {
        const QRegularExpressionMatch m = i.next();
        // Each match becomes the same number of spaces, so later matches still point at the right
        // place and any offset in the result is also valid in the original text.
        codigo.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), u' '));
    }
    return codigo;
}

// Flag combination by table number: casado, deficiente, titulares, dependentes.
using Mapa = std::vector<std::array<int, 4>>;

// Entry 0 describes table 1. Table 3, for instance, is {1, 0, 2, 1}: married, not disabled, two
// holders, with dependants.
const Mapa kMapaDez = {{0, 0, 1, 0}, {0, 0, 1, 1}, {1, 0, 2, 1}, {1, 0, 1, 0}, {1, 0, 1, 1},
                       {0, 1, 1, 0}, {0, 1, 1, 1}, {1, 1, 2, 1}, {1, 1, 1, 0}, {1, 1, 1, 1}};
const Mapa kMapaSete = {{1, 0, 2, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, 2, 0},
                        {0, 1, 1, 1}, {1, 1, 2, 1}, {1, 1, 1, 1}};

// Builds the expected DECODE line from one map column. Column 2 of kMapaSete gives "titulares =
// DECODE(:tabela, 1, 2, 2, 1, 3, 1, 4, 2, 5, 1, 6, 2, 7, 1);", each table number followed by its
// value.
QString Decode(const char* variavel, const Mapa& mapa, int coluna)
{
    QString linha = QStringLiteral("    %1 = DECODE(:tabela").arg(QLatin1String(variavel));
    for (std::size_t t = 0; t < mapa.size(); ++t)
        linha += QStringLiteral(", %1, %2").arg(t + 1).arg(mapa[t][coluna]);
    return linha + QStringLiteral(");");
}

// The four assignments of one identifier branch, in their order.
QStringList Atribuicoes(const Mapa& mapa, const char* deficiente)
{
    // Column 1 of the map is not read, because the procedure derives deficiente from a threshold
    // on the table number. The thresholds agree with the maps: tables 6 to 10 of the ten, and 4 to
    // 7 of the seven, carry a 1.
    return {Decode("casado", mapa, 0), QStringLiteral("    deficiente = %1;").arg(QLatin1String(deficiente)),
            Decode("titulares", mapa, 2), Decode("dependentes", mapa, 3)};
}

// The rows of one listing branch: number, designation, SUSPEND.
QStringList Listagem(const QStringList& designacoes)
{
    QStringList linhas;
    for (qsizetype t = 0; t < designacoes.size(); ++t)
        linhas << QStringLiteral("      TABELA_NUM = %1;").arg(t + 1)
               << QStringLiteral("      DESIGNACAO_TABELA = '%1';").arg(designacoes[t])
               << QStringLiteral("      SUSPEND;");
    return linhas;
}

} // namespace

TEST(ProcedimentoTexto, UmaInstrucaoDe123Linhas)
{
    const QString& texto = Texto();
    // Equal counts of CRLF, LF and CR prove that no line break is half a pair. 122 breaks make 123
    // lines, with none after the last.
    EXPECT_EQ(texto.count(QStringLiteral("\r\n")), 122);
    EXPECT_EQ(texto.count(u'\n'), 122);
    EXPECT_EQ(texto.count(u'\r'), 122);
    const QStringList linhas = Linhas();
    ASSERT_EQ(linhas.size(), 123);
    EXPECT_EQ(linhas.first(), QStringLiteral("ALTER PROCEDURE v_irs2_do_sel ("));
    EXPECT_EQ(linhas.last(), QStringLiteral("END"));

    // Every ";" after AS, and the BEGIN opened after AS closed by the last word.
    const qsizetype as = linhas.indexOf(QStringLiteral("AS"));
    ASSERT_GT(as, 0);
    const QString codigo = SemTextosNemComentarios(texto);
    // Joining the lines up to AS with the same separator rebuilds the start of the text, so its
    // length is the character offset just past AS.
    const qsizetype fimAs = linhas.mid(0, as + 1).join(QStringLiteral("\r\n")).size();
    EXPECT_EQ(codigo.left(fimAs).count(u';'), 0);
    // These are the four variable declarations, which end in a semicolon before the body opens.
    EXPECT_EQ(linhas.mid(as + 1, 4).join(QString()).count(u';'), 4);

    // CASE has to count as an opener because it also closes with END; otherwise its END would be
    // taken for the end of a block.
    static const QRegularExpression palavras(QStringLiteral(R"(\b(BEGIN|CASE|END)\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    int profundidade = 0;
    qsizetype fimDoBloco = -1;
    QRegularExpressionMatchIterator i = palavras.globalMatch(codigo, fimAs);
    while (i.hasNext()) {
        const QRegularExpressionMatch m = i.next();
        // Once the depth has returned to zero, one more of these words means that the outer block
        // closed too early.
        ASSERT_LT(fimDoBloco, 0) << "text after the final END";
        profundidade += m.captured(1).compare(QLatin1String("END"), Qt::CaseInsensitive) == 0 ? -1 : 1;
        ASSERT_GE(profundidade, 0);
        if (profundidade == 0)
            fimDoBloco = m.capturedEnd();
    }
    // The closing END must finish exactly at the end of the text. Blanking kept the length, so
    // even a trailing comment or space would fail here.
    EXPECT_EQ(fimDoBloco, texto.size());
}

TEST(ProcedimentoTexto, AssinaturaEDeclaracoes)
{
    const QStringList linhas = Linhas();
    const QStringList esperadas = {
        QStringLiteral("ALTER PROCEDURE v_irs2_do_sel ("),
        QStringLiteral("  id p_integer,"),
        QStringLiteral("  tabela p_smallint,"),
        QStringLiteral("  version_check p_smallint = null)"),
        QStringLiteral("RETURNS ("),
        QStringLiteral("  remuneracao_mensal p_numeric53,"),
        QStringLiteral("  taxa_maxima p_numeric53,"),
        QStringLiteral("  parcela vrchar100,"),
        QStringLiteral("  parcela_adicional p_numeric53,"),
        QStringLiteral("  taxa_efetiva p_numeric53,"),
        QStringLiteral("  tabela_num p_smallint,"),
        QStringLiteral("  designacao_tabela vrchar100)"),
        QStringLiteral("AS"),
    };
    EXPECT_EQ(linhas.mid(0, esperadas.size()), esperadas);

    // The capture takes the name together with its padding. Twelve characters fit "dependentes"
    // plus one space, or "casado" plus six, so the types line up in one column.
    static const QRegularExpression declaracao(QStringLiteral(R"(^DECLARE VARIABLE ([a-z]+ *)p_smallint;$)"));
    const std::array<const char*, 4> variaveis = {"casado", "deficiente", "titulares", "dependentes"};
    for (std::size_t v = 0; v < variaveis.size(); ++v) {
        const QString& linha = linhas[esperadas.size() + v];
        const QRegularExpressionMatch m = declaracao.match(linha);
        ASSERT_TRUE(m.hasMatch()) << linha.toStdString();
        EXPECT_EQ(m.captured(1).size(), 12) << linha.toStdString();
        EXPECT_EQ(m.captured(1).trimmed(), QLatin1String(variaveis[v]));
    }
    // Thirteen signature lines and four declarations put the body's BEGIN at index 17.
    EXPECT_EQ(linhas[esperadas.size() + variaveis.size()], QStringLiteral("BEGIN"));
}

TEST(ProcedimentoTexto, TesteDaVersaoEListagem)
{
    const QStringList linhas = Linhas();
    const qsizetype teste = Linha(linhas, QStringLiteral("  IF (VERSION_CHECK IS NULL) THEN"));
    ASSERT_GE(teste, 0);
    const QStringList versao = {
        QStringLiteral("  BEGIN"),
        QStringLiteral("    EXCEPTION EDB_NTQ$_ACESSDENIED 'Para visualizar as tabelas de IRS nesta opção deverá "
                       "atualizar para a versão mais recente do Tarvo-V.';"),
        QStringLiteral("  END"),
        QString(),
        QStringLiteral("  IF (TABELA = 0) THEN"),
        QStringLiteral("  BEGIN"),
        QStringLiteral("    IF (ID STARTING WITH '2023') THEN"),
        QStringLiteral("    BEGIN"),
    };
    // The version check comes before the table test, so a call without a version raises the
    // exception even when it asks only for the list.
    EXPECT_EQ(linhas.mid(teste + 1, versao.size()), versao);

    const QStringList dez = Listagem(kDesignacoesDez);
    // Each block is expected right where the previous one ends, so one extra or missing line makes
    // the later comparisons fail too.
    const qsizetype inicioDez = teste + 1 + versao.size();
    EXPECT_EQ(linhas.mid(inicioDez, dez.size()), dez);
    const QStringList entre = {QStringLiteral("    END"), QStringLiteral("    ELSE /* 2024 */"),
                               QStringLiteral("    BEGIN")};
    EXPECT_EQ(linhas.mid(inicioDez + dez.size(), entre.size()), entre);
    const QStringList sete = Listagem(kDesignacoesSete);
    const qsizetype inicioSete = inicioDez + dez.size() + entre.size();
    EXPECT_EQ(linhas.mid(inicioSete, sete.size()), sete);
    // The last of these lines holds exactly two spaces. The next test searches for it to find
    // where the flag assignments start.
    const QStringList fim = {QStringLiteral("    END"), QStringLiteral("  END"), QStringLiteral("  ")};
    EXPECT_EQ(linhas.mid(inicioSete + sete.size(), fim.size()), fim);
}

TEST(ProcedimentoTexto, IndicadoresPorDisposicao)
{
    const QStringList linhas = Linhas();
    // The blank line after the version check is empty rather than two spaces, so this search
    // passes over it.
    const qsizetype dois = Linha(linhas, QStringLiteral("  "));
    ASSERT_GE(dois, 0);
    QStringList esperadas = {QStringLiteral("  IF (ID STARTING WITH '2023') THEN"), QStringLiteral("  BEGIN")};
    esperadas << Atribuicoes(kMapaDez, "IIF(tabela <= 5, 0, 1)");
    esperadas << QStringLiteral("  END") << QStringLiteral("  ELSE /* 2024 */") << QStringLiteral("  BEGIN");
    esperadas << Atribuicoes(kMapaSete, "IIF(tabela >= 4, 1, 0)");
    // Ending on the first line of the query ties this block to the one checked by the next test,
    // leaving no gap between them.
    esperadas << QStringLiteral("  END") << QString() << QStringLiteral("  FOR SELECT b.vl_incidencia_irx");
    EXPECT_EQ(linhas.mid(dois + 1, esperadas.size()), esperadas);
    // One marks the ELSE of the listing and the other the ELSE of the flag assignments.
    EXPECT_EQ(Texto().count(QStringLiteral("/* 2024 */")), 2);
}

TEST(ProcedimentoTexto, DisposicaoDoCicloDaConsulta)
{
    const QStringList linhas = Linhas();
    const qsizetype para = Linha(linhas, QStringLiteral("  FOR SELECT b.vl_incidencia_irx"));
    ASSERT_GE(para, 0);
    // Concatenating a null amount gives null, so COALESCE falls back to the description, which may
    // be a formula. The loop then turns VLSUJIRS into R and points into commas, so 80.79 comes out
    // as "80,79 €". The four flags set earlier select the brackets.
    const QStringList esperadas = {
        QStringLiteral("  FOR SELECT b.vl_incidencia_irx"),
        QStringLiteral("           , b.tx_maxima_irx"),
        QStringLiteral("           , COALESCE(b.vl_abater_irx || ' €', b.ds_abater_irx)"),
        QStringLiteral("           , b.vl_adicional_irx"),
        QStringLiteral("           , b.tx_efetiva_irx"),
        QStringLiteral("        FROM v_irs2_ex b"),
        QStringLiteral("        INNER JOIN v_irs2 a ON a.id_tblirs2_irs = b.id_tblirs2_irs"),
        QStringLiteral("        WHERE a.id_tblirs2_irs = :id"),
        QStringLiteral("          AND b.ic_casado_irx = :casado"),
        QStringLiteral("          AND b.ic_deficiente_irx = :deficiente"),
        QStringLiteral("          AND b.nr_titulares_irx = :titulares"),
        QStringLiteral("          AND b.ic_dependentes_irx = :dependentes"),
        QStringLiteral("        ORDER BY b.vl_incidencia_irx"),
        QStringLiteral("      INTO :remuneracao_mensal"),
        QStringLiteral("         , :taxa_maxima"),
        QStringLiteral("         , :parcela"),
        QStringLiteral("         , :parcela_adicional"),
        QStringLiteral("         , :taxa_efetiva"),
        QStringLiteral("  DO"),
        QStringLiteral("  BEGIN"),
        QStringLiteral("    parcela = REPLACE(REPLACE(parcela, 'VLSUJIRS', 'R'), '.', ',');"),
        QStringLiteral("    SUSPEND;"),
        QStringLiteral("  END"),
        QStringLiteral("END"),
    };
    // Taking everything to the end of the list means nothing may follow the final END.
    EXPECT_EQ(linhas.mid(para), esperadas);
}

// Two blanks for each level of nesting, outside the query's own layout.
TEST(ProcedimentoTexto, IndentacaoDoCorpo)
{
    const QStringList linhas = Linhas();
    const qsizetype inicio = Linha(linhas, QStringLiteral("BEGIN"));
    const qsizetype consulta = Linha(linhas, QStringLiteral("  FOR SELECT b.vl_incidencia_irx"));
    const qsizetype faz = Linha(linhas, QStringLiteral("  DO"));
    ASSERT_GE(inicio, 0);
    int nivel = 0;
    for (qsizetype l = inicio; l < linhas.size(); ++l) {
        const QString& linha = linhas[l];
        // The FOR and DO lines themselves are still checked; only the lines between them have
        // their own alignment. Blank lines carry no level.
        if ((l > consulta && l < faz) || linha.trimmed().isEmpty())
            continue;
        const QString palavra = linha.trimmed().section(u' ', 0, 0);
        // END lowers the level before the indent is compared and BEGIN raises it afterwards, so
        // both sit at the column of the enclosing block. A SUSPEND in the listing is three blocks
        // deep and needs six spaces.
        if (palavra == QLatin1String("END"))
            --nivel;
        const qsizetype recuo = linha.size() - QStringView(linha).trimmed().size();
        EXPECT_EQ(recuo, 2 * nivel) << "line " << l + 1 << ": " << linha.toStdString();
        if (palavra == QLatin1String("BEGIN")) {
            ++nivel;
        } else if (palavra == QLatin1String("IF") || palavra == QLatin1String("ELSE")) {
            // A branch must open its BEGIN on the next line at its own indent, even for a single
            // statement.
            EXPECT_EQ(linhas[l + 1], linha.left(recuo) + QStringLiteral("BEGIN")) << "line " << l + 1;
        }
    }
    EXPECT_EQ(nivel, 0);
}

TEST(ProcedimentoTexto, PalavrasChaveEmMaiusculas)
{
    // Without blanking, the word "as" in the Portuguese version message would count as a lowercase
    // keyword.
    const QString codigo = SemTextosNemComentarios(Texto());
    // Digits are left out of the class, so a name such as p_numeric53 gives no match at all: no
    // word boundary lies between a letter and a digit.
    static const QRegularExpression palavra(QStringLiteral(R"(\b[A-Za-z_]+\b)"));
    const QStringList chaves = {
        "ALTER", "PROCEDURE", "RETURNS", "AS", "DECLARE", "VARIABLE", "BEGIN", "END", "IF", "THEN", "ELSE", "IS",
        "EXCEPTION", "STARTING", "WITH", "SUSPEND", "DECODE", "IIF", "FOR", "SELECT", "COALESCE", "FROM", "INNER",
        "JOIN", "ON", "WHERE", "AND", "ORDER", "BY", "INTO", "DO", "REPLACE", "NULL"};
    std::map<QString, int> minusculas;
    QRegularExpressionMatchIterator i = palavra.globalMatch(codigo);
    while (i.hasNext()) {
        const QString p = i.next().captured();
        // Catches mixed case as well as lowercase, and counts each spelling separately.
        if (p != p.toUpper() && chaves.contains(p.toUpper()))
            ++minusculas[p];
    }
    // The parameter's default is written "= null".
    EXPECT_EQ(minusculas, (std::map<QString, int>{{QStringLiteral("null"), 1}}));
}

TEST(ProcedimentoTexto, CaracteresNaoAsciiFicamUmByteWindows1252Cada)
{
    const QString& texto = Texto();
    // The accented letters have the same value in Latin-1, but the em dash and the euro sign do
    // not, so these two tell Windows-1252 apart from a Latin-1 conversion.
    const std::map<char16_t, unsigned char> esperados = {
        {u'ç', 0xE7}, {u'ã', 0xE3}, {u'á', 0xE1}, {u'ú', 0xFA}, {u'\u2014', 0x97}, {u'\u20AC', 0x80}};
    std::map<char16_t, int> vistos;
    for (QChar c : texto)
        if (c.unicode() > 0x7E) {
            ASSERT_TRUE(esperados.count(c.unicode())) << "U+" << std::hex << int(c.unicode());
            ++vistos[c.unicode()];
        }
    // The loop admits only expected characters, so equal sizes mean that each of them occurs. This
    // has to come before the lookups below, which would insert a missing key.
    EXPECT_EQ(vistos.size(), esperados.size());
    EXPECT_EQ(vistos[u'\u2014'], 4);
    EXPECT_EQ(vistos[u'\u20AC'], 1);

    const QByteArray bytes = ParaWindows1252(texto);
    // Fatal on mismatch, because the loop uses one position for both the text and the bytes.
    ASSERT_EQ(bytes.size(), texto.size());
    for (qsizetype p = 0; p < texto.size(); ++p) {
        const char16_t c = texto.at(p).unicode();
        const auto byte = static_cast<unsigned char>(bytes.at(p));
        if (c > 0x7E)
            EXPECT_EQ(byte, esperados.at(c)) << "at " << p;
        else
            EXPECT_EQ(byte, static_cast<int>(c)) << "at " << p;
    }
    EXPECT_EQ(DeWindows1252(bytes), texto);
}
