#include "ui/ChamadasEmFundo.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

ChamadasEmFundo::ChamadasEmFundo(std::function<void()> enquantoEspera)
    : enquantoEspera_(std::move(enquantoEspera)), trabalhador_(new QObject)
{
    fio_.setObjectName(QStringLiteral("chamadas do cliente"));
    trabalhador_->moveToThread(&fio_);
    QObject::connect(&fio_, &QThread::finished, trabalhador_, &QObject::deleteLater);
    fio_.start();
    anterior_ = DefinirExecutorChamadas([this](const std::function<void()>& chamada) { Executar(chamada); });
}

ChamadasEmFundo::~ChamadasEmFundo()
{
    DefinirExecutorChamadas(std::move(anterior_));
    fio_.quit();
    fio_.wait();
}

void ChamadasEmFundo::Executar(const std::function<void()>& chamada)
{
    QEventLoop espera;
    QTimer vigia;
    if (enquantoEspera_) {
        QObject::connect(&vigia, &QTimer::timeout, &espera, [this] { enquantoEspera_(); });
        vigia.start(50);
    }
    ++emCurso_;
    // The call is queued to the thread, which then queues the end of the
    // wait back to this loop: the loop is alive until it has seen it.
    QMetaObject::invokeMethod(
        trabalhador_,
        [&chamada, &espera] {
            chamada();
            QMetaObject::invokeMethod(&espera, [&espera] { espera.quit(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    espera.exec();
    --emCurso_;
}
