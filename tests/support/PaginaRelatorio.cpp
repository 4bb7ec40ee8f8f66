#include "PaginaRelatorio.h"

#include <QJsonArray>
#include <QSet>
#include <QXmlStreamReader>

namespace {

const QSet<QString> kElementos{"html",   "head",  "meta",  "title", "style", "body", "header", "main",    "section",
                               "h1",     "p",     "dl",    "dt",    "dd",    "ul",   "ol",     "li",      "span",
                               "strong", "table", "thead", "tbody", "tr",    "th",   "td",     "details", "summary"};
const QSet<QString> kAtributos{"lang",  "charset",        "name",    "content",
                               "class", "data-resultado", "colspan", "aria-hidden"};

} // namespace

QStringList Textos(const QJsonValue& valor)
{
    QStringList textos;
    for (const QJsonValue& v : valor.toArray())
        textos << v.toString();
    return textos;
}

PaginaRelatorio LerPaginaRelatorio(const QByteArray& html)
{
    PaginaRelatorio pagina;
    QXmlStreamReader leitor(html);
    struct Aberto {
        QString nome;
        QString classe;
    };
    QList<Aberto> abertos;
    const auto dentro = [&abertos](const char* nome, const char* classe = nullptr) {
        for (const Aberto& a : abertos)
            if (a.nome == QLatin1String(nome)
                && (classe == nullptr || a.classe.split(u' ').contains(QLatin1String(classe))))
                return true;
        return false;
    };
    QString chaveDado;
    QString resultadoResumo;
    QString celula;
    while (!leitor.atEnd()) {
        leitor.readNext();
        if (leitor.isStartElement()) {
            const QString nome = leitor.name().toString();
            const QString classe = leitor.attributes().value("class").toString();
            if (!kElementos.contains(nome))
                pagina.proibidos << nome;
            for (const QXmlStreamAttribute& atributo : leitor.attributes())
                if (!kAtributos.contains(atributo.name().toString()))
                    pagina.proibidos << nome + u'@' + atributo.name().toString();
            abertos.append({nome, classe});
            if (nome == u"tbody" && classe.split(u' ').contains(u"base")) {
                pagina.bases.append(LinhaPagina{});
                pagina.bases.back().resultado = leitor.attributes().value("data-resultado").toString();
            } else if (nome == u"li" && dentro("ul", "resumo")) {
                resultadoResumo = leitor.attributes().value("data-resultado").toString();
            } else if (nome == u"td" && dentro("tbody", "base") && !dentro("details")) {
                celula = classe;
            } else if (nome == u"li" && dentro("tbody", "base") && dentro("ol", "linhas")) {
                pagina.bases.back().linhas.append(QString());
            } else if (nome == u"li" && dentro("section", "gerais")) {
                pagina.linhasGerais.append(QString());
            } else if (nome == u"dt" && dentro("dl", "dados")) {
                chaveDado.clear();
            }
        } else if (leitor.isEndElement()) {
            abertos.removeLast();
        } else if (leitor.isCharacters()) {
            const QString texto = leitor.text().toString();
            if (dentro("title"))
                pagina.titulo += texto;
            if (dentro("style")) {
                if (texto.contains(QLatin1String("url(")) || texto.contains(QLatin1String("@import")))
                    pagina.proibidos << QStringLiteral("style");
                continue;
            }
            if (dentro("body"))
                pagina.texto += texto;
            if (dentro("dt") && dentro("dl", "dados"))
                chaveDado += texto;
            else if (dentro("dd") && dentro("dl", "dados"))
                pagina.dados[chaveDado] += texto;
            else if (dentro("strong") && dentro("ul", "resumo"))
                pagina.resumo[resultadoResumo] = texto.toInt();
            else if (dentro("p", "erro"))
                pagina.erroGeral += texto;
            else if (dentro("li") && dentro("section", "gerais"))
                pagina.linhasGerais.back() += texto;
            if (dentro("tbody", "base")) {
                LinhaPagina& linha = pagina.bases.back();
                if (dentro("details")) {
                    linha.pormenores += texto;
                    if (dentro("li") && dentro("ol", "linhas"))
                        linha.linhas.back() += texto;
                } else if (dentro("td")) {
                    linha.celulas[celula] += texto;
                }
            }
        }
    }
    if (leitor.hasError())
        pagina.erro = QStringLiteral("%1 (line %2)").arg(leitor.errorString()).arg(leitor.lineNumber());
    return pagina;
}
