// The program's own start-up, ended at the main window's first paint; prints
// the process's peak resident memory so the script can take medians.
#include "app/Arranque.h"
#include "ui/TfrmMain.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

class FimAoPintar : public QObject {
protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && qobject_cast<TfrmMain*>(alvo) != nullptr && !pintada_) {
            pintada_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool pintada_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    FimAoPintar fim;
    aplicacao.installEventFilter(&fim);
    const int saida = ExecutarPrograma(aplicacao);
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("maxrss_kb %ld\n", uso.ru_maxrss);
    return saida;
}
