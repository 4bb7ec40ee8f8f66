#include "platform/LocaleUtf8.h"
#include "platform/SaidaImediata.h"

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
    const int estado = RUN_ALL_TESTS();
#ifdef _WIN32
    // As the programs end there: without the libraries' detach.
    SairImediatamente(estado);
#endif
    return estado;
}
