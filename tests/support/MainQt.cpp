#include "platform/LocaleUtf8.h"
#include "platform/SaidaImediata.h"

#include <QApplication>
#include <gtest/gtest.h>

// Test suites that drive real widgets need the application object, and
// the locale the window sets.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests at build time runs this too, without ctest's
    // environment: never reach for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    UsarCaracteresUtf8();
    const int estado = RUN_ALL_TESTS();
#ifdef _WIN32
    // As the programs end there: without the libraries' detach, which under
    // load has faulted after every test had been reported.
    SairImediatamente(estado);
#endif
    return estado;
}
