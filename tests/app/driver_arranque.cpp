// Runs the program's start-up as the executable does, and reports on stdout
// every box it shows and whether the main window appeared; then closes both.
#include "app/Arranque.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [] {
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("CAIXA\n%s\n%s\nFIM\n", caixa->windowTitle().toUtf8().constData(),
                        caixa->text().toUtf8().toHex().constData());
            std::fflush(stdout);
            caixa->done(0);
            return;
        }
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (janela->isVisible() && janela->inherits("TfrmMain")) {
                std::printf("JANELA\n%s\n", janela->windowTitle().toUtf8().constData());
                std::fflush(stdout);
                janela->close();
            }
        }
    });
    vigia.start(20);
    const int codigo = ExecutarPrograma(aplicacao);
    std::printf("SAIDA %d\n", codigo);
    return 0;
}
