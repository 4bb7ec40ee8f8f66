#include "JanelaAplicar.h"

#include "BasePayroll.h"
#include "CaixaAberta.h"
#include "JanelaTeste.h"
#include "shell/CaixasQt.h"
#include "settings/DefinicoesFerramenta.h"
#include "ui/PainelLog.h"
#include "ProcessoConsola.h"
#include "ui/TfrmMain.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

namespace {

QString Tipo(QMessageBox::Icon icone)
{
    switch (icone) {
    case QMessageBox::Critical:
        return QStringLiteral("ERRO");
    case QMessageBox::Warning:
        return QStringLiteral("AVISO");
    default:
        return QString::fromUtf8("INFORMAÇÃO");
    }
}

} // namespace

AplicarNaJanela AplicarComJanela(int caixasEsperadas, const QString& definicoes)
{
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvo"));
    CaixasQt caixasQt;

    AplicarNaJanela resultado;
    [&] {
        TfrmMain janela(
            {ClienteDosTestes(),
             DefinicoesFerramenta::DoFicheiro(definicoes.isEmpty() ? FicheiroFerramentaDaConsola() : definicoes),
             caixasQt});
        janela.show();
        if (!EsperarFimDaLigacao(janela) || !QTest::qWaitForWindowExposed(&janela))
            return;
        RespondedorCaixas respondedor({});
        QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnAplicar")), Qt::LeftButton);
        QElapsedTimer relogio;
        relogio.start();
        while (respondedor.vistas().size() < static_cast<std::size_t>(caixasEsperadas) && relogio.elapsed() < 60000)
            QTest::qWait(10);
        if (!EsperarFimDaExecucao(janela))
            return;
        QTest::qWait(20);
        resultado.log = janela.findChild<PainelLog*>(QStringLiteral("mLog"))->Linhas();
        for (const CaixaVista& caixa : respondedor.vistas())
            resultado.caixas += LinhasDeCaixa(Tipo(caixa.icone), caixa.texto);
    }();
    return resultado;
}
