#include "app/Arranque.h"
#include "platform/DespejoMemoria.h"
#include "platform/LocaleUtf8.h"
#include "platform/Ecra.h"
#include "platform/SinaisTermino.h"
#include "db/TerminarProcesso.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSaidaSemEcra = 2;
QtMessageHandler tratadorQt = nullptr;

// Qt's only fatal message while the application object is made: the
// display named could not be opened.
void SemLigacaoAoEcra(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (tipo != QtFatalMsg) {
        tratadorQt(tipo, contexto, mensagem);
        return;
    }
    std::fputs("Não foi possível abrir o ecrã: a janela não tem onde abrir.\n", stderr);
    std::_Exit(kSaidaSemEcra);
}

} // namespace

int main(int argc, char* argv[])
{
    // First of all, so that an early signal ends the program in its order.
    InstalarSinaisTermino();
    ImpedirDespejosMemoria();
    if (FaltaEcra()) {
        std::fputs("Não há ecrã (DISPLAY e WAYLAND_DISPLAY vazios): a janela não tem onde abrir.\n", stderr);
        return kSaidaSemEcra;
    }
    int estado = 0;
    {
        tratadorQt = qInstallMessageHandler(SemLigacaoAoEcra);
        QApplication aplicacao(argc, argv);
        qInstallMessageHandler(tratadorQt);
        UsarCaracteresUtf8();
        // The program file's own icon, on the window and its boxes.
        aplicacao.setWindowIcon(QIcon(QStringLiteral(":/atualizar-irs.png")));
        estado = ExecutarPrograma(aplicacao);
    }
    TerminarProcesso(estado);
}
