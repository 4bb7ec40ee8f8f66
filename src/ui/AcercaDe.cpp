#include "ui/AcercaDe.h"

#include "db/ClienteFirebird.h"
#include "platform/VersaoCliente.h"
#include "settings/DefinicoesFerramenta.h"
#include "shell/Erro.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString BibliotecaCarregada(const QString& nome)
{
    try {
        const ClienteFirebird& cliente = CarregarClienteFirebird(nome);
        const QString caminho = QString::fromStdString(cliente.biblioteca.caminho());
        const auto versao = LerVersaoCliente(cliente.biblioteca);
        return QStringLiteral("%1 (versão %2)")
            .arg(caminho.isEmpty() ? nome : QDir::toNativeSeparators(caminho),
                 versao ? QString::fromStdString(versao->texto()) : QStringLiteral("desconhecida"));
    } catch (const std::exception& erro) {
        return QString::fromUtf8("%1, não carregada: %2").arg(nome, MensagemDe(erro));
    }
}

QString FicheiroLido(const DefinicoesFerramenta& definicoes)
{
    for (const QString& local : definicoes.Locais())
        if (QFileInfo::exists(local))
            return QDir::toNativeSeparators(local);
    return QStringLiteral("nenhum ficheiro");
}

} // namespace

QString TextoAcercaDe(const QString& bibliotecaCliente, const QString& origemDefinicoes,
                      const DefinicoesFerramenta& definicoes)
{
    const QString data = QStringLiteral(DATA_REVISAO_FERRAMENTA);
    return QStringList{
        QString::fromUtf8("atualizar-irs, versão %1").arg(QStringLiteral(VERSAO_FERRAMENTA)),
        QString::fromUtf8("Revisão: %1%2")
            .arg(QStringLiteral(REVISAO_FERRAMENTA), data.isEmpty() ? QString() : QStringLiteral(", de ") + data),
        QStringLiteral("Biblioteca cliente: ") + BibliotecaCarregada(bibliotecaCliente),
        QString::fromUtf8("Definições do Tarvo: ")
            + (origemDefinicoes.isEmpty() ? QString::fromUtf8("não lidas") : origemDefinicoes),
        QString::fromUtf8("Definições da ferramenta: ") + FicheiroLido(definicoes),
        QStringLiteral("Qt: ") + QString::fromLatin1(qVersion()),
    }
        .join(u'\n');
}

AcercaDe::AcercaDe(const QString& texto, QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("dlgAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de atualizar-irs"));
    auto* rotulo = new QLabel(texto, this);
    rotulo->setObjectName(QStringLiteral("lblAcercaDe"));
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* botoes = new QDialogButtonBox(this);
    QPushButton* copiar = botoes->addButton(QStringLiteral("&Copiar"), QDialogButtonBox::ActionRole);
    copiar->setObjectName(QStringLiteral("btnCopiar"));
    QPushButton* fechar = botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    fechar->setDefault(true);
    connect(copiar, &QPushButton::clicked, this, [texto] { QGuiApplication::clipboard()->setText(texto); });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* disposicao = new QVBoxLayout(this);
    disposicao->addWidget(rotulo);
    disposicao->addWidget(botoes);
}
