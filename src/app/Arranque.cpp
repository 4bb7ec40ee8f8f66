#include "Arranque.h"

#include "AvisoTermino.h"
#include "CaixasQt.h"
#include "IB_Session_FB21.h"
#include "PedidoFim.h"
#include "TfrmMain.h"
#include "TituloAplicacao.h"
#include "TraducoesQt.h"

#include <QApplication>
#include <QScopeGuard>

int ExecutarPrograma(QApplication& aplicacao)
{
    const TraducoesQt traducoes;
    CaixasQt caixas;
    Caixas* anteriores = DefinirCaixas(&caixas);
    const auto repor = qScopeGuard([anteriores] { DefinirCaixas(anteriores); });

    // Before the client is loaded, so that its own handlers chain to these.
    AvisoTermino termino;
    TfrmMain* janela = nullptr;
    QObject::connect(&termino, &AvisoTermino::Pedido, [&janela] {
        if (janela != nullptr) {
            janela->PedirTermino();
        } else if (!FimPedido()) {
            // While the window is being made: it is never shown.
            PedirFim(0);
            FecharCaixasAbertas();
        }
    });

    InicializarIB_Session_FB21();
    DefinirTituloAplicacao(QStringLiteral("Tarvo"));

    TfrmMain frmMain;
    if (FimPedido())
        return CodigoSaidaPedido();
    janela = &frmMain;
    const auto esquecer = qScopeGuard([&janela] { janela = nullptr; });
    frmMain.show();
    const int codigo = aplicacao.exec();
    return FimPedido() ? CodigoSaidaPedido() : codigo;
}
