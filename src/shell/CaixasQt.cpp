#include "shell/CaixasQt.h"

#include "shell/CursorTemporario.h"
#include "shell/PedidoFim.h"
#include "shell/TextoVisivel.h"
#include "shell/TituloAplicacao.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct BotaoQt {
    BotaoDialogo botao;
    QMessageBox::StandardButton padrao;
    const char* legenda;
    int resultado;
};

// The toolkit's Portuguese captions; the order is that of the dialog's set.
// Qt has no standard "All" button, and a box holds each standard button
// once: All takes Qt's YesToAll, the nearest in meaning, and YesToAll the
// otherwise unused SaveAll, which accepts too. Only the button's role comes
// from Qt; its caption and its result are set here.
constexpr BotaoQt kBotoes[] = {
    {BotaoDialogo::mbYes, QMessageBox::Yes, "&Sim", mrYes},
    {BotaoDialogo::mbNo, QMessageBox::No, "&Não", mrNo},
    {BotaoDialogo::mbOK, QMessageBox::Ok, "OK", mrOk},
    {BotaoDialogo::mbCancel, QMessageBox::Cancel, "Cancelar", mrCancel},
    {BotaoDialogo::mbAbort, QMessageBox::Abort, "&Abortar", mrAbort},
    {BotaoDialogo::mbRetry, QMessageBox::Retry, "&Repetir", mrRetry},
    {BotaoDialogo::mbIgnore, QMessageBox::Ignore, "&Ignorar", mrIgnore},
    {BotaoDialogo::mbAll, QMessageBox::YesToAll, "&Todos", mrAll},
    {BotaoDialogo::mbNoToAll, QMessageBox::NoToAll, "N&ão para todos", mrNoToAll},
    {BotaoDialogo::mbYesToAll, QMessageBox::SaveAll, "Sim para &todos", mrYesToAll},
};

// The close box answers Cancel whatever the buttons; QMessageBox would
// answer with its escape button, or refuse to close without one.
class FiltroCaixaFechar : public QObject {
public:
    explicit FiltroCaixaFechar(QMessageBox& caixa) : caixa_(caixa) { caixa_.installEventFilter(this); }
    bool fechadaPelaCaixa() const { return fechada_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (alvo == &caixa_ && evento->type() == QEvent::Close && caixa_.isVisible()) {
            fechada_ = true;
            caixa_.done(0);
            return true;
        }
        return false;
    }

private:
    QMessageBox& caixa_;
    bool fechada_ = false;
};

} // namespace

void MostrarCaixaOk(QMessageBox::Icon icone, const QString& titulo, const QString& mensagem)
{
    if (FimPedido())
        return;
    const CursorTemporario seta(Qt::ArrowCursor);
    QMessageBox caixa(icone, titulo, MensagemVisivel(mensagem), QMessageBox::Ok);
    caixa.setDefaultButton(QMessageBox::Ok);
    caixa.setWindowModality(Qt::ApplicationModal);
    caixa.setTextFormat(Qt::PlainText);
    caixa.exec();
}

void CaixasQt::MostrarErro(const QString& mensagem)
{
    MostrarCaixaOk(QMessageBox::Critical, QStringLiteral("%1 - Aviso").arg(TituloAplicacao()), mensagem);
}

void CaixasQt::MostrarInformacao(const QString& mensagem)
{
    MostrarCaixaOk(QMessageBox::Information, QStringLiteral("%1 - Informação").arg(TituloAplicacao()), mensagem);
}

int CaixasQt::MostrarAviso(const QString& mensagem, BotoesDialogo botoes)
{
    if (FimPedido())
        return mrCancel;
    const CursorTemporario seta(Qt::ArrowCursor);
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Aviso"), MensagemVisivel(mensagem));
    caixa.setWindowModality(Qt::ApplicationModal);
    caixa.setTextFormat(Qt::PlainText);

    QAbstractButton* sim = nullptr;
    QAbstractButton* nao = nullptr;
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancelar = nullptr;
    for (const BotaoQt& b : kBotoes) {
        if (!botoes.Contem(b.botao))
            continue;
        QPushButton* botao = caixa.addButton(b.padrao);
        botao->setText(QString::fromUtf8(b.legenda));
        botao->setProperty("resultado", b.resultado);
        if (b.botao == BotaoDialogo::mbYes) sim = botao;
        if (b.botao == BotaoDialogo::mbNo) nao = botao;
        if (b.botao == BotaoDialogo::mbOK) ok = botao;
        if (b.botao == BotaoDialogo::mbCancel) cancelar = botao;
    }
    if (auto* padrao = qobject_cast<QPushButton*>(ok ? ok : sim))
        caixa.setDefaultButton(padrao);
    // Esc answers Cancel when present, otherwise No, otherwise OK.
    QAbstractButton* esc = cancelar ? cancelar : nao ? nao : ok;
    caixa.setEscapeButton(esc);

    FiltroCaixaFechar filtro(caixa);
    caixa.exec();
    QAbstractButton* premido = caixa.clickedButton();
    if (filtro.fechadaPelaCaixa() || premido == nullptr)
        return mrCancel;
    return premido->property("resultado").toInt();
}

void FecharCaixasAbertas()
{
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (auto* caixa = qobject_cast<QMessageBox*>(janela); caixa != nullptr && caixa->isVisible())
            caixa->done(0);
}
