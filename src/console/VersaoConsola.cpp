/*
 * Gathers what the console tells about itself: its build, the client library and where settings
 * come from. Both client functions load through CarregarClienteFirebird, which keeps a loaded
 * client by name, so asking twice loads it once. The settings functions come in pairs, one giving
 * bare values for the report and one giving text for the help, and each pair must walk the same
 * places in the same order.
 */
#include "console/VersaoConsola.h"

#include "db/ClienteFirebird.h"
#include "platform/VersaoCliente.h"
#include "settings/DefinicoesFerramenta.h"
#include "settings/Registo.h"
#include "shell/Erro.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A failed load becomes part of the line, so the version text still prints without a usable
// client.
QString BibliotecaEncontrada(const QString& nome)
{
    try {
        const ClienteFirebird& cliente = CarregarClienteFirebird(nome);
        const QString caminho = QString::fromStdString(cliente.biblioteca.caminho());
        const auto versao = LerVersaoCliente(cliente.biblioteca);
        // When the library gives no path, the name asked for stands in its place.
        return QString::fromUtf8("%1 (versão %2)")
            .arg(caminho.isEmpty() ? nome : QDir::toNativeSeparators(caminho),
                 versao ? QString::fromStdString(versao->texto()) : QStringLiteral("desconhecida"));
    } catch (const std::exception& erro) {
        return QString::fromUtf8("%1, não carregada: %2").arg(nome, MensagemDe(erro));
    }
}

} // namespace

// Unlike BibliotecaEncontrada, lets a failed load reach the caller, and leaves an unknown version
// empty instead of wording it.
ClienteEncontrado ClienteCarregado(const QString& nome)
{
    const ClienteFirebird& cliente = CarregarClienteFirebird(nome);
    const QString caminho = QString::fromStdString(cliente.biblioteca.caminho());
    const auto versao = LerVersaoCliente(cliente.biblioteca);
    return {caminho.isEmpty() ? nome : QDir::toNativeSeparators(caminho),
            versao ? QString::fromStdString(versao->texto()) : QString()};
}

QStringList OrigensDefinicoesProduto()
{
    QStringList origens;
    for (const RaizRegisto raiz : {RaizRegisto::MaquinaLocal, RaizRegisto::UtilizadorAtual})
        origens << OrigemRaiz(raiz);
    return origens;
}

QString DefinicoesFerramentaLidas()
{
    const DefinicoesFerramenta definicoes = DefinicoesFerramenta::DaInstalacao();
    // The first existing place wins; later ones are not looked at.
    for (const QString& local : definicoes.Locais())
        if (QFileInfo::exists(local))
            return QDir::toNativeSeparators(local);
    return QString();
}

QString TextoVersaoConsola(const QString& bibliotecaCliente)
{
    // The build's macros must be string literals, and an empty date drops the ", de " part too.
    const QString data = QStringLiteral(DATA_REVISAO_FERRAMENTA);
    return QString::fromUtf8("atualizar-irs-consola, versão %1\n").arg(QStringLiteral(VERSAO_FERRAMENTA))
           + QString::fromUtf8("Revisão: %1%2\n")
                 .arg(QStringLiteral(REVISAO_FERRAMENTA), data.isEmpty() ? QString() : QStringLiteral(", de ") + data)
           + QStringLiteral("Biblioteca cliente: ") + BibliotecaEncontrada(bibliotecaCliente) + u'\n';
}

QString TextoOrigemDefinicoes()
{
    QString texto = QString::fromUtf8("Definições do Tarvo, só para leitura, pela ordem:\n");
    for (const RaizRegisto raiz : {RaizRegisto::MaquinaLocal, RaizRegisto::UtilizadorAtual})
        texto += QStringLiteral("  ") + OrigemRaiz(raiz) + u'\n';
    texto += QString::fromUtf8("Definições da ferramenta (o primeiro que exista):\n");
    const DefinicoesFerramenta definicoes = DefinicoesFerramenta::DaInstalacao();
    // Marks every file that exists; the first one marked is the one DefinicoesFerramentaLidas
    // returns.
    for (const QString& local : definicoes.Locais())
        texto += QStringLiteral("  ") + QDir::toNativeSeparators(local)
                 + (QFileInfo::exists(local) ? QString::fromUtf8(" (existe)") : QString()) + u'\n';
    return texto;
}
