#include "Arranque.h"

#include "CaixasQt.h"
#include "IB_Session_FB21.h"
#include "PedidoFim.h"
#include "TfrmMain.h"
#include "TraducoesQt.h"

#include <QApplication>
#include <QScopeGuard>

int ExecutarPrograma(QApplication& aplicacao)
{
    const TraducoesQt traducoes;
    CaixasQt caixas;
    Caixas* anteriores = DefinirCaixas(&caixas);
    const auto repor = qScopeGuard([anteriores] { DefinirCaixas(anteriores); });

    InicializarIB_Session_FB21();
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvo"));

    TfrmMain frmMain;
    if (FimPedido())
        return CodigoSaidaPedido();
    frmMain.show();
    return aplicacao.exec();
}
