#include "FimTestes.h"
#include "platform/LocaleUtf8.h"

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
    return FimDosTestes(RUN_ALL_TESTS());
}
