/*
 * Reads an earlier run's JSON report and returns the paths of the databases still to be completed.
 * The checks go from the coarse to the fine: size, HTML page, valid JSON, the tool's name, the
 * set, then each entry. The first that fails raises Erro, so a list is returned only when the
 * whole report was understood.
 */
#include "console/RelatorioRepetir.h"

#include "shell/Erro.h"
#include "shell/TextoVisivel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Far above any report of a list of databases; a larger file is no report.
constexpr qint64 kTamanhoMaximo = 256 * 1024 * 1024;

QByteArray LerRelatorio(const QString& ficheiro)
{
    QFile f(ficheiro);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(
            QString::fromUtf8("Não foi possível ler o relatório %1: %2").arg(TextoVisivel(ficheiro), f.errorString()));
    // Asks for one byte above the limit: getting it proves the file too large without reading the
    // rest.
    QByteArray bytes = f.read(kTamanhoMaximo + 1);
    if (bytes.size() > kTamanhoMaximo)
        throw Erro(QString::fromUtf8("O ficheiro %1 é grande demais para ser um relatório do atualizar-irs-consola.")
                       .arg(TextoVisivel(ficheiro)));
    return bytes;
}

// These names must stay equal to the ones the report writes, or completed databases would be
// repeated.
bool Completa(const QString& resultado)
{
    return resultado == QStringLiteral("atualizada") || resultado == QStringLiteral("ja_instalada");
}

} // namespace

QStringList BasesARepetir(const QString& ficheiro, const QString& conjunto)
{
    const QByteArray bytes = LerRelatorio(ficheiro);
    const QString nome = TextoVisivel(ficheiro);
    // No JSON text starts with '<'. Tested before parsing, so the user is told which file to give
    // instead.
    if (bytes.trimmed().startsWith('<'))
        throw Erro(QString::fromUtf8("O ficheiro %1 é a página HTML do relatório: indique o relatório em JSON "
                                     "(escrito com --relatorio e um nome que não acabe em .html).")
                       .arg(nome));
    const QString naoRelatorio =
        QString::fromUtf8("O ficheiro %1 não é um relatório em JSON do atualizar-irs-consola.").arg(nome);
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(bytes, &erro);
    if (erro.error != QJsonParseError::NoError || !documento.isObject())
        throw Erro(naoRelatorio);
    const QJsonObject relatorio = documento.object();
    if (relatorio.value(QStringLiteral("ferramenta")).toString() != QStringLiteral("atualizar-irs-consola")
        || !relatorio.value(QStringLiteral("bases")).isArray())
        throw Erro(naoRelatorio);
    // A missing conjunto reads as empty and is shown as "(nenhum)".
    const QString doRelatorio = relatorio.value(QStringLiteral("conjunto")).toString();
    if (doRelatorio != conjunto)
        throw Erro(
            QString::fromUtf8("O relatório %1 é do conjunto %2, não do conjunto %3 que este programa instala.")
                .arg(nome, doRelatorio.isEmpty() ? QStringLiteral("(nenhum)") : TextoVisivel(doRelatorio), conjunto));
    QStringList bases;
    for (const QJsonValue& valor : relatorio.value(QStringLiteral("bases")).toArray()) {
        const QString caminho = valor.toObject().value(QStringLiteral("caminho")).toString();
        const QJsonValue resultado = valor.toObject().value(QStringLiteral("resultado"));
        // An empty resultado, from a turn cut short, is still a string: that database is repeated,
        // not refused.
        if (caminho.isEmpty() || !resultado.isString())
            throw Erro(naoRelatorio);
        // A path listed twice is returned once, at its first incomplete entry.
        if (!Completa(resultado.toString()) && !bases.contains(caminho))
            bases.append(caminho);
    }
    return bases;
}
