#include "relatorio/RelatorioHtml.h"

#include "relatorio/PalavrasResultado.h"
#include "payload/Conjunto.h"
#include "shell/TextoVisivel.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLocale>
#include <QStringList>

namespace {

// Escaped for text and for attribute values alike; the marks keep the
// page well-formed XML too (no control character is allowed there).
QString Html(const QString& texto)
{
    const QString visivel = TextoVisivel(texto);
    QString escapado;
    escapado.reserve(visivel.size());
    for (const QChar c : visivel) {
        switch (c.unicode()) {
        case u'&':
            escapado += QStringLiteral("&amp;");
            break;
        case u'<':
            escapado += QStringLiteral("&lt;");
            break;
        case u'>':
            escapado += QStringLiteral("&gt;");
            break;
        case u'"':
            escapado += QStringLiteral("&quot;");
            break;
        case u'\'':
            escapado += QStringLiteral("&#39;");
            break;
        default:
            escapado += c;
        }
    }
    return escapado;
}

// The kind of outcome, which the colour, the mark and the row's border
// say three ways, so that print in grey and every kind of colour vision
// tell them apart; the word says it a fourth.
struct Aspeto {
    const char* classe;
    QString marca;
};

Aspeto AspetoDe(const QString& resultado)
{
    if (resultado == u"atualizada" || resultado == u"seria_atualizada")
        return {"sucesso", QStringLiteral("\u2713")};
    if (resultado == u"ja_instalada")
        return {"instalada", QStringLiteral("=")};
    if (resultado == u"falhou" || resultado == u"falharia")
        return {"falha", QStringLiteral("\u2717")};
    if (resultado == u"ignorada")
        return {"ignorada", QStringLiteral("\u2013")};
    return {"outro", QStringLiteral("?")};
}

bool TerminouCompleta(const QString& resultado)
{
    const QString classe = QString::fromLatin1(AspetoDe(resultado).classe);
    return classe == u"sucesso" || classe == u"instalada";
}

QString Instante(const QString& iso)
{
    const QDateTime instante = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!instante.isValid())
        return Html(iso);
    const QDateTime local = instante.toLocalTime();
    const int minutos = local.offsetFromUtc() / 60;
    const QString desvio = QStringLiteral("UTC%1%2:%3")
                               .arg(QChar(minutos < 0 ? u'-' : u'+'))
                               .arg(std::abs(minutos) / 60, 2, 10, QLatin1Char('0'))
                               .arg(std::abs(minutos) % 60, 2, 10, QLatin1Char('0'));
    return Html(local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' ' + desvio);
}

QString Duracao(qint64 ms)
{
    if (ms < 1000)
        return QStringLiteral("%1 ms").arg(ms);
    return QLocale(QLocale::Portuguese, QLocale::Portugal).toString(static_cast<double>(ms) / 1000.0, 'f', 1)
           + QStringLiteral(" s");
}

QStringList Textos(const QJsonValue& valor)
{
    QStringList textos;
    for (const QJsonValue& v : valor.toArray())
        textos << v.toString();
    return textos;
}

// A value of the checks' object in words: true "sim", false "não", a list
// of texts joined, an object's fields named.
QString EmTexto(const QJsonValue& valor)
{
    switch (valor.type()) {
    case QJsonValue::Bool:
        return valor.toBool() ? QStringLiteral("sim") : QString::fromUtf8("não");
    case QJsonValue::Double:
        return QString::number(valor.toDouble());
    case QJsonValue::String:
        return valor.toString();
    case QJsonValue::Array: {
        QStringList partes;
        for (const QJsonValue& v : valor.toArray())
            partes << EmTexto(v);
        return partes.isEmpty() ? QStringLiteral("nenhum") : partes.join(QStringLiteral("; "));
    }
    case QJsonValue::Object: {
        QStringList partes;
        const QJsonObject objeto = valor.toObject();
        for (auto i = objeto.begin(); i != objeto.end(); ++i)
            partes << i.key() + QStringLiteral(": ") + EmTexto(i.value());
        return partes.join(QStringLiteral(", "));
    }
    default:
        return QStringLiteral("\u2014");
    }
}

// Why a database did not end complete, in one line: its turn's lines but
// the opening one, which names the company the row shows already.
QString Motivo(const QJsonObject& base)
{
    const QString resultado = base.value(QStringLiteral("resultado")).toString();
    if (TerminouCompleta(resultado))
        return {};
    QStringList linhas;
    for (const QString& linha : Textos(base.value(QStringLiteral("linhas"))))
        if (!linha.startsWith(QString::fromUtf8("Início da atualização da Base de dados")))
            linhas << linha;
    if (linhas.isEmpty() && resultado == u"ignorada")
        return QString::fromUtf8("Não alcançada: a execução foi interrompida antes.");
    return linhas.join(QStringLiteral(" \u2014 "));
}

QString Lista(const QStringList& linhas)
{
    QString html = QStringLiteral("<ol class=\"linhas\">");
    for (const QString& linha : linhas)
        html += QStringLiteral("<li>") + Html(linha) + QStringLiteral("</li>");
    return html + QStringLiteral("</ol>");
}

QString Pormenores(const QJsonObject& base)
{
    const QStringList linhas = Textos(base.value(QStringLiteral("linhas")));
    QString html = QStringLiteral("<details><summary>Registo: %1 linha(s)</summary>").arg(linhas.size());
    html += Lista(linhas);
    const QJsonObject estado = base.value(QStringLiteral("estado_inicial")).toObject();
    if (!estado.isEmpty()) {
        QString encontrado = estado.value(QStringLiteral("situacao")).toString();
        const QStringList diferencas = Textos(estado.value(QStringLiteral("diferencas")));
        if (!diferencas.isEmpty())
            encontrado += QStringLiteral(": ") + diferencas.join(QStringLiteral("; "));
        html += QStringLiteral("<p class=\"estado\">Estado encontrado antes de escrever: ") + Html(encontrado)
                + QStringLiteral("</p>");
    }
    const QJsonObject verificacao = base.value(QStringLiteral("verificacao")).toObject();
    if (!verificacao.isEmpty()) {
        html += QStringLiteral("<dl class=\"verificacao\">");
        for (auto i = verificacao.begin(); i != verificacao.end(); ++i)
            html += QStringLiteral("<dt>") + Html(i.key()) + QStringLiteral("</dt><dd>") + Html(EmTexto(i.value()))
                    + QStringLiteral("</dd>");
        html += QStringLiteral("</dl>");
    }
    return html + QStringLiteral("</details>");
}

// Under the database's path: the file its backup went to, and its size.
QString CelulaCopia(const QJsonObject& base)
{
    const QJsonObject copia = base.value(QStringLiteral("copia_seguranca")).toObject();
    if (!copia.contains(QStringLiteral("caminho")))
        return {};
    const double mb = copia.value(QStringLiteral("bytes")).toDouble() / (1024.0 * 1024.0);
    return QString::fromUtf8("<span class=\"copia\">Cópia de segurança: %1 (%2 MB)</span>")
        .arg(Html(copia.value(QStringLiteral("caminho")).toString()), QString::number(mb, 'f', 1));
}

QString LinhaBase(const QJsonObject& base, qsizetype numero)
{
    const QString resultado = base.value(QStringLiteral("resultado")).toString();
    const Aspeto aspeto = AspetoDe(resultado);
    const QJsonValue empresa = base.value(QStringLiteral("empresa"));
    const QString celulaEmpresa = empresa.isString()
                                      ? Html(empresa.toString())
                                      : QString::fromUtf8("<span class=\"nulo\">(não foi possível ler)</span>");
    return QStringLiteral("<tbody class=\"base %1\" data-resultado=\"%2\">"
                          "<tr><td class=\"numero\">%3</td><td class=\"empresa\">%4</td><td class=\"caminho\">%5</td>"
                          "<td class=\"resultado\"><span class=\"marca\" aria-hidden=\"true\">%6</span> %7</td>"
                          "<td class=\"motivo\">%8</td><td class=\"duracao\">%9</td></tr>")
               .arg(QString::fromLatin1(aspeto.classe), Html(resultado), QString::number(numero), celulaEmpresa,
                    Html(base.value(QStringLiteral("caminho")).toString()) + CelulaCopia(base), Html(aspeto.marca),
                    Html(ResultadoEmPalavras(resultado)), Html(Motivo(base)),
                    Html(Duracao(static_cast<qint64>(base.value(QStringLiteral("duracao_ms")).toDouble()))))
           + QStringLiteral("<tr class=\"registo\"><td colspan=\"6\">") + Pormenores(base)
           + QStringLiteral("</td></tr></tbody>");
}

// Successes first, in the order the console names them; any other outcome
// after them.
QString Resumo(const QJsonObject& resumo)
{
    QStringList ordem{QStringLiteral("atualizada"), QStringLiteral("seria_atualizada"), QStringLiteral("ja_instalada"),
                      QStringLiteral("falhou"),     QStringLiteral("falharia"),         QStringLiteral("ignorada")};
    for (const QString& chave : resumo.keys())
        if (!ordem.contains(chave) && chave != u"total")
            ordem << chave;
    QString html = QStringLiteral("<ul class=\"resumo\">");
    for (const QString& resultado : ordem) {
        if (!resumo.contains(resultado))
            continue;
        const Aspeto aspeto = AspetoDe(resultado);
        html += QStringLiteral(
                    "<li class=\"%1\" data-resultado=\"%2\"><span class=\"marca\" aria-hidden=\"true\">%3</span> "
                    "%4: <strong>%5</strong></li>")
                    .arg(QString::fromLatin1(aspeto.classe), Html(resultado), Html(aspeto.marca),
                         Html(ResultadoEmPalavras(resultado)), QString::number(resumo.value(resultado).toInt()));
    }
    return html
           + QStringLiteral("<li class=\"total\" data-resultado=\"total\">total: <strong>%1</strong></li></ul>")
                 .arg(resumo.value(QStringLiteral("total")).toInt());
}

QString Dado(const QString& nome, const QString& valorHtml)
{
    return QStringLiteral("<dt>") + Html(nome) + QStringLiteral("</dt><dd>") + valorHtml + QStringLiteral("</dd>");
}

// Print keeps the colours and the table's header on each page, and never
// splits a database's row from its log.
const char* const kEstilo = R"(
@page { size: A4; margin: 14mm 12mm; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: sans-serif; font-size: 10.5pt; color: #111; margin: 0 auto; max-width: 60em; padding: 1em; }
h1 { font-size: 15pt; margin: 0 0 .2em; }
p.despacho { margin: 0 0 .8em; }
dl.dados { display: grid; grid-template-columns: max-content 1fr; gap: .15em 1em; margin: 0 0 .8em; }
dl.dados dt { font-weight: bold; }
dl.dados dd { margin: 0; overflow-wrap: anywhere; }
ul.resumo { list-style: none; padding: 0; margin: 0 0 1em; display: flex; flex-wrap: wrap; gap: .4em; }
ul.resumo li { padding: .15em .6em; border: 1px solid #888; }
table { border-collapse: collapse; width: 100%; }
thead { display: table-header-group; }
th, td { border: 1px solid #999; padding: .25em .4em; text-align: left; vertical-align: top; }
th { background: #e6e6e6; }
th.empresa { width: 18%; }
th.caminho { width: 24%; }
td.caminho, td.motivo, td.empresa { overflow-wrap: anywhere; }
span.copia { display: block; font-size: .9em; margin-top: .2em; }
td.numero, td.duracao { white-space: nowrap; text-align: right; }
td.resultado { white-space: nowrap; font-weight: bold; }
tbody.base { break-inside: avoid; }
tbody.base > tr:first-child > td:first-child { border-left-width: 6px; }
.sucesso td.resultado, li.sucesso { background: #d9ebf7; color: #00466e; }
.sucesso > tr:first-child > td:first-child { border-left: 6px solid #0072b2; }
.instalada td.resultado, li.instalada { background: #eef3f7; color: #00466e; }
.instalada > tr:first-child > td:first-child { border-left: 6px double #0072b2; }
.falha td.resultado, li.falha { background: #fbe2d3; color: #8a3100; }
.falha > tr:first-child > td:first-child { border-left: 6px solid #d55e00; }
.ignorada td.resultado, li.ignorada { background: #eeeeee; color: #444; font-style: italic; }
.ignorada > tr:first-child > td:first-child { border-left: 6px dashed #777; }
.outro td.resultado, li.outro { background: #fff4c2; color: #5c4a00; }
.marca { display: inline-block; min-width: 1em; text-align: center; }
tr.registo td { border-top: none; padding-top: 0; font-size: 9pt; }
summary { cursor: pointer; color: #333; }
ol.linhas { margin: .2em 0 .3em; padding-left: 2.5em; font-family: monospace; white-space: pre-wrap; overflow-wrap: anywhere; }
p.estado { margin: .2em 0; }
dl.verificacao { display: grid; grid-template-columns: max-content 1fr; gap: 0 1em; margin: .2em 0; }
dl.verificacao dd { margin: 0; overflow-wrap: anywhere; }
span.nulo { color: #555; font-style: italic; }
section.gerais { margin-top: 1em; }
p.erro { border: 2px solid #d55e00; padding: .3em .5em; font-weight: bold; }
@media print { body { max-width: none; padding: 0; font-size: 9.5pt; } summary { color: #000; } }
)";

} // namespace

QByteArray RelatorioHtml(const QJsonObject& relatorio)
{
    const bool verificacao = relatorio.value(QStringLiteral("modo")).toString() == u"verificacao";
    const QString conjunto = relatorio.value(QStringLiteral("conjunto")).toString();
    const QString titulo = (verificacao ? QString::fromUtf8("Verificação da Tabela de IRS %1")
                                        : QString::fromUtf8("Atualização da Tabela de IRS %1"))
                               .arg(conjunto);
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
                                  "<meta name=\"generator\" content=\"")
                   + Html(relatorio.value(QStringLiteral("ferramenta")).toString()) + QStringLiteral("\"/>\n<title>")
                   + Html(titulo) + QStringLiteral("</title>\n<style>") + QString::fromUtf8(kEstilo)
                   + QStringLiteral("</style>\n</head>\n<body>\n<header>\n<h1>") + Html(titulo)
                   + QStringLiteral("</h1>\n<p class=\"despacho\">") + Html(DespachoConjunto())
                   + QStringLiteral("</p>\n<dl class=\"dados\">");
    QString modo = verificacao ? QString::fromUtf8("verificação (nada é escrito)") : QString::fromUtf8("atualização");
    if (relatorio.value(QStringLiteral("sobrepor")).toBool())
        modo += QStringLiteral(", a sobrepor o conjunto existente");
    html += Dado(QStringLiteral("Programa"), Html(relatorio.value(QStringLiteral("ferramenta")).toString() + u' '
                                                  + relatorio.value(QStringLiteral("versao")).toString()));
    html += Dado(QStringLiteral("Modo"), Html(modo));
    html += Dado(QString::fromUtf8("Início"), Instante(relatorio.value(QStringLiteral("inicio")).toString()));
    html += Dado(QStringLiteral("Fim"), Instante(relatorio.value(QStringLiteral("fim")).toString()));
    html += Dado(QString::fromUtf8("Máquina"), Html(relatorio.value(QStringLiteral("maquina")).toString()));
    html += Dado(QStringLiteral("Utilizador"), Html(relatorio.value(QStringLiteral("utilizador")).toString()));
    // Where the settings were read, when the report says it.
    if (const QJsonObject definicoes = relatorio.value(QStringLiteral("definicoes")).toObject(); !definicoes.isEmpty()) {
        QStringList onde;
        for (const QJsonValue& origem : definicoes.value(QStringLiteral("produto")).toArray())
            onde << origem.toString();
        if (const QString ferramenta = definicoes.value(QStringLiteral("ferramenta")).toString(); !ferramenta.isEmpty())
            onde << ferramenta;
        if (!onde.isEmpty())
            html += Dado(QString::fromUtf8("Definições lidas de"), Html(onde.join(QStringLiteral("; "))));
    }
    // The window has no exit status to give.
    if (relatorio.contains(QStringLiteral("codigo_saida")))
        html += Dado(QString::fromUtf8("Código de saída"),
                     QString::number(relatorio.value(QStringLiteral("codigo_saida")).toInt()));
    if (relatorio.value(QStringLiteral("interrompida_por")).isString())
        html += Dado(QStringLiteral("Interrompida por"),
                     Html(relatorio.value(QStringLiteral("interrompida_por")).toString()));
    html +=
        Dado(QStringLiteral("SHA-256 do script"), Html(relatorio.value(QStringLiteral("sha256_script")).toString()));
    html += Dado(QStringLiteral("SHA-256 do procedimento"),
                 Html(relatorio.value(QStringLiteral("sha256_procedimento")).toString()));
    html += QStringLiteral("</dl>\n");
    if (relatorio.value(QStringLiteral("erro")).isString())
        html += QStringLiteral("<p class=\"erro\">") + Html(relatorio.value(QStringLiteral("erro")).toString())
                + QStringLiteral("</p>\n");
    html += Resumo(relatorio.value(QStringLiteral("resumo")).toObject());
    html += QStringLiteral("\n</header>\n<main>\n<table class=\"bases\">\n<thead><tr><th class=\"numero\">#</th>"
                           "<th class=\"empresa\">Empresa</th><th class=\"caminho\">Base de Dados</th>"
                           "<th>Resultado</th><th>Motivo</th><th>Duração</th></tr></thead>\n");
    const QJsonArray bases = relatorio.value(QStringLiteral("bases")).toArray();
    for (qsizetype i = 0; i < bases.size(); ++i)
        html += LinhaBase(bases[i].toObject(), i + 1) + u'\n';
    html += QStringLiteral("</table>\n<section class=\"gerais\">\n<details><summary>Registo geral: %1 linha(s)"
                           "</summary>")
                .arg(relatorio.value(QStringLiteral("linhas_gerais")).toArray().size())
            + Lista(Textos(relatorio.value(QStringLiteral("linhas_gerais"))))
            + QStringLiteral("</details>\n</section>\n</main>\n</body>\n</html>\n");
    return html.toUtf8();
}

bool RelatorioEmHtml(const QString& caminho)
{
    return caminho.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive);
}
