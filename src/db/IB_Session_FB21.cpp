#include "db/IB_Session_FB21.h"

#include "platform/BibliotecaDinamica.h"
#include "shell/Caixas.h"
#include "db/NomeCliente.h"
#include "shell/PedidoFim.h"
#include "platform/VersaoCliente.h"

#include <QCoreApplication>
#include <QDir>

namespace {

constexpr int kSaidaVersaoAntiga = 1;

bool DemasiadoAntiga(const VersaoFicheiro& v)
{
    return v.major < 2 || (v.major == 2 && v.minor < 1);
}

} // namespace

std::optional<QString> MensagemVersaoCliente(const QString& nomeBiblioteca, const QString& pastaPrograma)
{
    const BibliotecaDinamica biblioteca(nomeBiblioteca.toStdString());
    if (!biblioteca.carregada())
        return std::nullopt;

    const auto versao = LerVersaoCliente(biblioteca);
    if (!versao || !DemasiadoAntiga(*versao))
        return std::nullopt;

    return QStringLiteral("Versão do ficheiro fbclient.dll tem de ser 2.1.* ou superior.\r\nVersão actual ")
        + QString::fromStdString(versao->texto()) + QStringLiteral(".") + QStringLiteral("\r\n")
        + QStringLiteral("\r\n") + QStringLiteral("Por favor, actualize o ficheiro em C:\\WINDOWS\\system32 e/ou ")
        + pastaPrograma + QStringLiteral(" .");
}

std::optional<QString> MensagemVersaoCliente(const QString& nomeBiblioteca)
{
    const QString pasta = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    return MensagemVersaoCliente(nomeBiblioteca, pasta);
}

void VerificarFBClient(const QString& nome, Caixas& caixas)
{
    try {
        const auto mensagem = MensagemVersaoCliente(nome);
        if (!mensagem)
            return;
        caixas.MostrarErro(*mensagem);
        PedirFim(kSaidaVersaoAntiga);
    } catch (...) {
        // The check never stops start-up for a reason of its own.
    }
}

QString InicializarIB_Session_FB21(Caixas& caixas)
{
    const QString nome = NomeClienteFirebird();
    VerificarFBClient(nome, caixas);
    return nome;
}
