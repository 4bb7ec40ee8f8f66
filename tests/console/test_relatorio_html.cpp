// The report's page read back as a reader's parser reads it, row by row
// against the JSON report of the same run.
#include "PaginaRelatorio.h"

#include "console/ConteudoRelatorio.h"
#include "relatorio/PalavrasResultado.h"
#include "relatorio/RelatorioHtml.h"
#include "payload/Conjunto.h"
#include "shell/TextoVisivel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// The record goes through the report's real bytes and back, so the tests compare the page with
// what a reader of the JSON file would get, not with the record in memory. Bytes that don't parse
// give an empty object.
QJsonObject Json(const RegistoExecucao& registo)
{
    return QJsonDocument::fromJson(RelatorioJson(registo)).object();
}

// An empresa of std::nullopt stands for a database whose company name was never read; an empty
// string would be a name that was read and is empty. The page test expects a fixed text in that
// cell when the JSON has null there.
RegistoBase Base(const QString& caminho, ResultadoBase resultado, std::optional<QString> empresa, QStringList linhas,
                 qint64 duracaoMs)
{
    RegistoBase base(caminho, resultado);
    base.entidade = std::move(empresa);
    base.linhas = std::move(linhas);
    base.duracaoMs = duracaoMs;
    return base;
}

// The line that opens a database's log. Its first word matters: the page test skips a first line
// that starts with "Início" when it looks for the reason of a failure.
QString Inicio(const QString& empresa)
{
    return QString::fromUtf8("Início da atualização da Base de dados ") + empresa;
}

const QString kAtualizada = QStringLiteral("Base de Dados atualizada com sucesso.");

// The times are fixed, so a run is the same on each call: it starts at 09:15:02.125 UTC and ends
// 75 seconds later, at 09:16:17.125. The identifier comes from the payload, so the cases follow a
// new table without an edit here. The list of databases may be empty.
RegistoExecucao Execucao(QList<RegistoBase> bases, int codigoSaida)
{
    RegistoExecucao registo;
    registo.conjunto = IdentificadorConjunto();
    registo.inicio = QDateTime::fromString(QStringLiteral("2027-01-03T09:15:02.125Z"), Qt::ISODateWithMs);
    registo.fim = registo.inicio.addSecs(75);
    registo.bases = std::move(bases);
    registo.codigoSaida = codigoSaida;
    return registo;
}

// One run to turn into a page. The name becomes part of the test's name, so it must be unique and
// hold only ASCII letters, digits and underscores.
struct CasoPagina {
    const char* nome;
    RegistoExecucao registo;
};

// GoogleTest finds this by argument lookup and prints the case's name when a test fails; without
// it, the message would show the struct's raw bytes.
void PrintTo(const CasoPagina& caso, std::ostream* os)
{
    *os << caso.nome;
}

// The list is built anew on each call, so a test may keep or change its copy. Tests below take
// entries 0 and 3 by position: a new case goes at the end, or those indexes must change with it.
QList<CasoPagina> Casos()
{
    const QString hostil = QStringLiteral("Sousa & Filhos <Lda> \"<script>alert('x')</script>\"");
    QList<CasoPagina> casos;

    RegistoExecucao completas =
        Execucao({Base("/srv/tarvo/empresa1.fdb", ResultadoBase::Atualizada,
                       QString::fromUtf8("Construções Açorianas, Lda."),
                        {Inicio(QString::fromUtf8("Construções Açorianas, Lda.")),
                         "A introduzir nova Tabela de IRS 2026011", kAtualizada},
                        412),
                   Base("/srv/tarvo/empresa2.fdb", ResultadoBase::JaInstalada, QStringLiteral("Pescas do Faial, S.A."),
                        {Inicio("Pescas do Faial, S.A."), QStringLiteral("Tabela de IRS 2026011 já existe.")}, 35)},
                  0);
    // 39845888 bytes are exactly 38 × 1024 × 1024, so the path cell must end in "(38.0 MB)". The
    // second database has no copy, and its cell must hold the path alone.
    completas.bases[0].copiaSeguranca =
        QJsonObject{{"caminho", "/copias/empresa1-20270103-091502.fbk"}, {"bytes", 39845888}, {"sha256", "ab"},
                    {"segundos", 2.5}};
    casos.append({"todasCompletas", completas});

    // One success and three kinds of failure: no connection, so no company name and no "Início"
    // line; a stop after the name was read; and a table that exists but differs. The exit code is
    // 1.
    RegistoExecucao mista =
        Execucao({Base("/srv/tarvo/empresa1.fdb", ResultadoBase::Atualizada, QStringLiteral("Primeira"),
                       {Inicio("Primeira"), "A introduzir nova Tabela de IRS 2026011", kAtualizada}, 1530),
                  Base("/srv/tarvo/nao-existe.fdb", ResultadoBase::Falhou, std::nullopt,
                       {QString::fromUtf8("Erro ao ligar à Base de Dados [/srv/tarvo/nao-existe.fdb]"),
                        "I/O error during \"open\" operation for file \"/srv/tarvo/nao-existe.fdb\"",
                        "Error while trying to open file", "No such file or directory"},
                       8),
                  Base("/srv/tarvo/empresa3.fdb", ResultadoBase::Falhou, QString::fromUtf8("Lacticínios da Graciosa"),
                       {Inicio(QString::fromUtf8("Lacticínios da Graciosa")),
                        QString::fromUtf8("/srv/tarvo/empresa3.fdb - Modulo de Vencimentos não está registado.")},
                       40),
                  Base("/srv/tarvo/empresa4.fdb", ResultadoBase::Falhou, QStringLiteral("Quarta"),
                       {Inicio("Quarta"), QString::fromUtf8("Tabela de IRS 2026011 já existe."),
                        QString::fromUtf8("Difere: 3 escalões.")},
                       52)},
                 1);
    mista.bases[3].estadoInicial =
        QJsonObject{{"situacao", "diferente"}, {"diferencas", QJsonArray{QString::fromUtf8("3 escalões")}}};
    mista.linhasGerais = {"1 Base(s) de Dados atualizada(s) com successo", "Occorreram erros em 3 Base(s) de Dados"};
    casos.append({"mista", mista});

    // The three states that an interrupted run leaves: done, undone halfway, and never reached.
    // The last has no name, no lines and 0 ms, yet its row must still give a reason.
    RegistoExecucao interrompida = Execucao(
        {Base("/srv/tarvo/empresa1.fdb", ResultadoBase::Atualizada, QStringLiteral("Primeira"),
              {Inicio("Primeira"), kAtualizada}, 300),
         Base("/srv/tarvo/empresa2.fdb", ResultadoBase::Falhou, QStringLiteral("Segunda"),
              {Inicio("Segunda"), QString::fromUtf8("Atualização interrompida: o trabalho por confirmar da Base de "
                                                    "Dados [/srv/tarvo/empresa2.fdb] foi desfeito.")},
              2200),
         Base("/srv/tarvo/empresa3.fdb", ResultadoBase::Ignorada, std::nullopt, {}, 0)},
        3);
    interrompida.interrompidaPor = QStringLiteral("SIGTERM");
    casos.append({"interrompida", interrompida});

    // Markup goes into each field that comes from outside: the path, the company, the log and the
    // general error. The last log line adds a direction override and a terminal escape, which are
    // not markup and need handling of their own.
    RegistoExecucao hostis = Execucao({Base(QStringLiteral("servidor:/srv/a&b/<x>.fdb"), ResultadoBase::Falhou, hostil,
                                            {Inicio(hostil), QStringLiteral("<script>alert(1)</script> & <b>não</b>"),
                                             QString::fromUtf8("direção \u202Eabc\u202C e \x1b[31m")},
                                            10)},
                                      2);
    hostis.erro = QStringLiteral("Erro <fatal> & \"final\"");
    casos.append({"textosHostis", hostis});

    // A check writes other result words, and its log lines start with the path instead of
    // "Início", so the whole line of the failing database must appear as its reason.
    RegistoExecucao verificacao =
        Execucao({Base("/srv/tarvo/empresa1.fdb", ResultadoBase::SeriaAtualizada, QStringLiteral("Primeira"),
                       {QStringLiteral("/srv/tarvo/empresa1.fdb: seria atualizada: empresa \"Primeira\"")}, 20),
                  Base("/srv/tarvo/empresa2.fdb", ResultadoBase::Falharia, QStringLiteral("Segunda"),
                       {QString::fromUtf8("/srv/tarvo/empresa2.fdb: não seria atualizada: módulo não registado")}, 21)},
                 1);
    verificacao.verificar = true;
    verificacao.bases[1].verificacao = QJsonObject{{"ligacao", true}, {"modulo", false}, {"conjunto", "ausente"}};
    casos.append({"verificacao", verificacao});

    // With no databases the loop over the rows has nothing to do, and the test rests on the page's
    // header, general error and summary.
    RegistoExecucao semBases = Execucao({}, 2);
    semBases.erro = QStringLiteral("Nenhuma base de dados está listada nas definições.");
    casos.append({"semBases", semBases});
    return casos;
}

class PaginaDoRelatorio : public ::testing::TestWithParam<CasoPagina> {};

// Both sides come from one JSON object: the page is made from it and then parsed, and each value
// found is compared with its source field. The JSON is the reference, so an error in the record's
// own JSON doesn't show here.
TEST_P(PaginaDoRelatorio, CadaLinhaDizOQueOJsonDiz)
{
    const QJsonObject json = Json(GetParam().registo);
    const PaginaRelatorio pagina = LerPaginaRelatorio(RelatorioHtml(json));
    // Fatal, because after a failed parse the comparisons below would only add noise.
    ASSERT_TRUE(pagina.erro.isEmpty()) << pagina.erro.toStdString();
    EXPECT_TRUE(pagina.proibidos.isEmpty()) << pagina.proibidos.join(u' ').toStdString();

    EXPECT_TRUE(pagina.titulo.contains(json["conjunto"].toString()));
    EXPECT_TRUE(pagina.texto.contains(DespachoConjunto()));
    EXPECT_EQ(pagina.dados.value(QStringLiteral("Programa")),
              json["ferramenta"].toString() + u' ' + json["versao"].toString());
    EXPECT_EQ(pagina.dados.value(QStringLiteral("Máquina")), json["maquina"].toString());
    EXPECT_EQ(pagina.dados.value(QStringLiteral("Utilizador")), json["utilizador"].toString());
    EXPECT_EQ(pagina.dados.value(QStringLiteral("Código de saída")), QString::number(json["codigo_saida"].toInt()));
    // A run that wasn't interrupted has no event in the JSON; toString() then gives an empty
    // string, and the page must give one too.
    EXPECT_EQ(pagina.dados.value(QStringLiteral("Interrompida por")), json["interrompida_por"].toString());
    EXPECT_EQ(pagina.dados.value(QStringLiteral("SHA-256 do script")), json["sha256_script"].toString());
    // The JSON holds the instant and the page shows local time, so the expected text is converted
    // in the test's own time zone. Only the start is compared; what follows the seconds is left
    // free.
    EXPECT_TRUE(pagina.dados.value(QStringLiteral("Início"))
                    .startsWith(QDateTime::fromString(json["inicio"].toString(), Qt::ISODateWithMs)
                                    .toLocalTime()
                                    .toString("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(pagina.erroGeral, TextoVisivel(json["erro"].toString()));
    QStringList gerais;
    for (const QString& l : Textos(json["linhas_gerais"]))
        gerais << TextoVisivel(l);
    EXPECT_EQ(pagina.linhasGerais, gerais);

    const QJsonObject resumo = json["resumo"].toObject();
    // The default of -1 tells a missing entry from a count of zero. The size check after the loop
    // catches entries that the page has and the JSON lacks.
    for (auto i = resumo.begin(); i != resumo.end(); ++i)
        EXPECT_EQ(pagina.resumo.value(i.key(), -1), i.value().toInt()) << i.key().toStdString();
    EXPECT_EQ(pagina.resumo.size(), resumo.size());

    const QJsonArray bases = json["bases"].toArray();
    // Fatal, because the loop indexes the page's rows with the JSON's positions. It also fixes the
    // order: row i must be database i, numbered from 1.
    ASSERT_EQ(pagina.bases.size(), bases.size());
    for (qsizetype i = 0; i < bases.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject base = bases[i].toObject();
        const LinhaPagina& linha = pagina.bases[i];
        const QString resultado = base["resultado"].toString();
        EXPECT_EQ(linha.celulas.value("numero"), QString::number(i + 1));
        EXPECT_EQ(linha.celulas.value("empresa"), base["empresa"].isNull() ? QString::fromUtf8("(não foi possível ler)")
                                                                           : TextoVisivel(base["empresa"].toString()));
        QString caminho = TextoVisivel(base["caminho"].toString());
        // A null or missing copy becomes an empty object, so the path stays alone. The two texts
        // are joined without a space because the expected value is the text of the whole cell.
        if (const QJsonObject copia = base["copia_seguranca"].toObject(); copia.contains("caminho"))
            caminho += QString::fromUtf8("Cópia de segurança: %1 (%2 MB)")
                           .arg(TextoVisivel(copia["caminho"].toString()))
                           .arg(copia["bytes"].toDouble() / (1024.0 * 1024.0), 0, 'f', 1);
        EXPECT_EQ(linha.celulas.value("caminho"), caminho);
        EXPECT_EQ(linha.resultado, resultado);
        // The space before the words requires something ahead of them in the cell, so the words
        // alone would fail.
        EXPECT_TRUE(linha.celulas.value("resultado").endsWith(u' ' + ResultadoEmPalavras(resultado)))
            << linha.celulas.value("resultado").toStdString();
        const QStringList linhas = Textos(base["linhas"]);
        QStringList visiveis;
        for (const QString& l : linhas)
            visiveis << TextoVisivel(l);
        EXPECT_EQ(linha.linhas, visiveis);
        // These three results need no explanation and must leave the reason empty. Any other, a
        // skipped database included, must give one.
        const bool completa =
            resultado == u"atualizada" || resultado == u"ja_instalada" || resultado == u"seria_atualizada";
        if (completa) {
            EXPECT_TRUE(linha.celulas.value("motivo").isEmpty());
        } else {
            EXPECT_FALSE(linha.celulas.value("motivo").isEmpty());
            // The "Início" line is no reason, so it is left out; each later line must be in the
            // cell. In the case "mista", the database that didn't open has no such line, and all
            // four of its lines are required. With no lines, value(0) is an empty string and the
            // loop doesn't run.
            for (const QString& l : visiveis.mid(visiveis.value(0).startsWith(QString::fromUtf8("Início")) ? 1 : 0))
                EXPECT_TRUE(linha.celulas.value("motivo").contains(l)) << l.toStdString();
        }
        const qint64 ms = base["duracao_ms"].toInteger();
        EXPECT_EQ(linha.celulas.value("duracao"),
                  ms < 1000 ? QStringLiteral("%1 ms").arg(ms)
                            : QStringLiteral("%1,%2 s").arg(ms / 1000).arg((ms % 1000 + 50) / 100));
        if (!base["estado_inicial"].isNull()) {
            EXPECT_TRUE(linha.pormenores.contains(base["estado_inicial"].toObject()["situacao"].toString()));
        }
        const QJsonObject verificacao = base["verificacao"].toObject();
        for (auto v = verificacao.begin(); v != verificacao.end(); ++v)
            EXPECT_TRUE(linha.pormenores.contains(v.key())) << v.key().toStdString();
    }
}

// The prefix also keeps these apart from the plain tests below, which use the same suite name with
// another fixture class; GoogleTest refuses two fixture classes in one suite.
INSTANTIATE_TEST_SUITE_P(Execucoes, PaginaDoRelatorio, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return info.param.nome; });

// Looks at the raw bytes, since a parser would already have turned the escapes back into text.
// Entry 3 is the case "textosHostis".
TEST(PaginaDoRelatorio, UmNomeHostilFicaTextoEmTodoOLado)
{
    const QByteArray html = RelatorioHtml(Json(Casos()[3].registo));
    EXPECT_FALSE(html.contains("<script")) << "escaped everywhere, the title and the log included";
    EXPECT_FALSE(html.contains("<Lda>"));
    EXPECT_FALSE(html.contains("<b>"));
    // The three bytes are U+202E in UTF-8.
    EXPECT_FALSE(html.contains("\xE2\x80\xAE")) << "U+202E would reorder the cell";
    EXPECT_FALSE(html.contains("\x1b"));
    // The name must still be there, escaped once: a page that dropped it would pass the checks
    // above. The exact forms count, so &apos; in place of &#39; would fail.
    EXPECT_TRUE(
        html.contains("Sousa &amp; Filhos &lt;Lda&gt; &quot;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&quot;"));
}

// Where the settings were read, as the report names them; a path is
// outside text like any other.
TEST(PaginaDoRelatorio, DizOndeAsDefinicoesForamLidas)
{
    RegistoExecucao registo = Execucao({}, 2);
    registo.origensProduto = {QStringLiteral("/home/a&b/.config/NTQ/registry.reg")};
    registo.definicoesFerramenta = QStringLiteral("/opt/atualizar-irs/atualizar-irs.ini");
    const QString html = QString::fromUtf8(RelatorioHtml(Json(registo)));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Definições lidas de")));
    // The product's sources come first, then the tool's own file, joined by "; ".
    EXPECT_TRUE(html.contains(
        QStringLiteral("/home/a&amp;b/.config/NTQ/registry.reg; /opt/atualizar-irs/atualizar-irs.ini")))
        << html.toStdString();
    // With neither source set, the label must be absent as well, not shown with an empty value.
    EXPECT_FALSE(QString::fromUtf8(RelatorioHtml(Json(Execucao({}, 2)))).contains(QString::fromUtf8("Definições lidas de")));
}

// The ending alone decides, in any mix of case, and it needs its dot and must be the very end of
// the name: a trailing space or a further extension gives JSON.
TEST(PaginaDoRelatorio, SoONomeEmHtmlPedeAPagina)
{
    for (const char* nome : {"r.html", "/tmp/R.HTML", "relatório.Html"})
        EXPECT_TRUE(RelatorioEmHtml(QString::fromUtf8(nome))) << nome;
    for (const char* nome : {"r.json", "r.htm", "r.html.json", "html", "r.xhtml", "r.html "})
        EXPECT_FALSE(RelatorioEmHtml(QString::fromUtf8(nome))) << nome;
    const RegistoExecucao registo = Casos()[0].registo;
    // Compares two separate calls byte by byte, so RelatorioJson must give the same output each
    // time for the same record.
    EXPECT_EQ(ConteudoRelatorio(QStringLiteral("r.json"), registo), RelatorioJson(registo));
    EXPECT_EQ(ConteudoRelatorio(QStringLiteral("r.txt"), registo), RelatorioJson(registo));
    EXPECT_TRUE(ConteudoRelatorio(QStringLiteral("r.html"), registo).startsWith("<!DOCTYPE html>"));
}

} // namespace
