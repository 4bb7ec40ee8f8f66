#include "app/Arranque.h"

#include "shell/AvisoTermino.h"
#include "shell/CaixasQt.h"
#include "settings/DefinicoesFerramenta.h"
#include "db/IB_Session_FB21.h"
#include "shell/PedidoFim.h"
#include "ui/TfrmMain.h"
#include "shell/TituloAplicacao.h"
#include "ui/TraducoesQt.h"

#include <QApplication>

int ExecutarPrograma(QApplication& aplicacao)
{
    const TraducoesQt traducoes;
    CaixasQt caixas;

    // Before the client is loaded, so that its own handlers chain to these.
    AvisoTermino termino;
    bool janelaEmCriacao = false;
    QObject::connect(&termino, &AvisoTermino::Pedido, [&janelaEmCriacao] {
        // Once the window is being made it takes the request itself.
        if (!janelaEmCriacao && !FimPedido()) {
            PedirFim(0);
            FecharCaixasAbertas();
        }
    });

    const QString bibliotecaCliente = InicializarIB_Session_FB21(caixas);
    DefinirTituloAplicacao(QStringLiteral("Tarvo"));

    janelaEmCriacao = true;
    // A request while it is made closes it before it is ever shown.
    TfrmMain frmMain({bibliotecaCliente, DefinicoesFerramenta::DaInstalacao(), caixas}, nullptr, &termino);
    if (FimPedido())
        return CodigoSaidaPedido();
    frmMain.show();
    const int codigo = aplicacao.exec();
    return FimPedido() ? CodigoSaidaPedido() : codigo;
}
