#include "FimTestes.h"
#include "platform/LocaleUtf8.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Suites that load the Firebird client: the locale set before the first
// test, as both programs set it before their first call, so that the
// client turns file names the same way whichever test loads it first.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication aplicacao(argc, argv);
    UsarCaracteresUtf8();
    return FimDosTestes(RUN_ALL_TESTS());
}
