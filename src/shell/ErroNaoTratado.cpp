#include "ErroNaoTratado.h"

#include "CaixasQt.h"
#include "CursorTemporario.h"
#include "Erro.h"
#include "PedidoFim.h"

#include <QMessageBox>

namespace {

QString TextoDaCaixa(const std::exception& erro)
{
    QString texto = MensagemDe(erro);
    if (!texto.isEmpty() && texto.back() > QChar('.'))
        texto.append('.');
    return texto;
}

} // namespace

void MostrarErroNaoTratado(const std::exception& erro)
{
    if (FimPedido())
        return;
    const CursorTemporario seta(Qt::ArrowCursor);
    QMessageBox caixa(QMessageBox::Critical, TituloAplicacao(), TextoDaCaixa(erro), QMessageBox::Ok);
    caixa.setDefaultButton(QMessageBox::Ok);
    caixa.setWindowModality(Qt::ApplicationModal);
    caixa.setTextFormat(Qt::PlainText);
    caixa.exec();
}
