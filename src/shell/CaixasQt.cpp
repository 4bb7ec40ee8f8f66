#include "CaixasQt.h"

#include "CursorTemporario.h"
#include "PedidoFim.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

void MostrarCaixa(QMessageBox::Icon icone, const QString& titulo, const QString& mensagem)
{
    if (FimPedido())
        return;
    const CursorTemporario seta(Qt::ArrowCursor);
    QMessageBox caixa(icone, titulo, mensagem, QMessageBox::Ok);
    caixa.setDefaultButton(QMessageBox::Ok);
    caixa.setWindowModality(Qt::ApplicationModal);
    caixa.setTextFormat(Qt::PlainText);
    caixa.exec();
}

struct BotaoQt {
    BotaoDialogo botao;
    QMessageBox::StandardButton padrao;
    const char* legenda;
    int resultado;
};

// The toolkit's Portuguese captions; the order is that of the dialog's set.
constexpr BotaoQt kBotoes[] = {
    {BotaoDialogo::mbYes, QMessageBox::Yes, "&Sim", mrYes},
    {BotaoDialogo::mbNo, QMessageBox::No, "&Não", mrNo},
    {BotaoDialogo::mbOK, QMessageBox::Ok, "OK", mrOk},
    {BotaoDialogo::mbCancel, QMessageBox::Cancel, "Cancelar", mrCancel},
    {BotaoDialogo::mbAbort, QMessageBox::Abort, "&Abortar", 3},
    {BotaoDialogo::mbRetry, QMessageBox::Retry, "&Repetir", 4},
    {BotaoDialogo::mbIgnore, QMessageBox::Ignore, "&Ignorar", 5},
    {BotaoDialogo::mbAll, QMessageBox::YesToAll, "&Todos", 8},
    {BotaoDialogo::mbNoToAll, QMessageBox::NoToAll, "N&ão para todos", 9},
    {BotaoDialogo::mbYesToAll, QMessageBox::SaveAll, "Sim para &todos", 10},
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

QString TituloAplicacao()
{
    return QGuiApplication::applicationDisplayName();
}

void CaixasQt::Erro(const QString& mensagem)
{
    MostrarCaixa(QMessageBox::Critical, QStringLiteral("%1 - Aviso").arg(TituloAplicacao()), mensagem);
}

void CaixasQt::Informacao(const QString& mensagem)
{
    MostrarCaixa(QMessageBox::Information, QStringLiteral("%1 - Informação").arg(TituloAplicacao()), mensagem);
}

int CaixasQt::Aviso(const QString& mensagem, BotoesDialogo botoes)
{
    if (FimPedido())
        return mrCancel;
    const CursorTemporario seta(Qt::ArrowCursor);
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Aviso"), mensagem);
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
