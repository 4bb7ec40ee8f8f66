#include "Auxiliares.h"
#include "db/LigarBaseDados.h"
#include "db/ObterEntidade.h"
#include "platform/SinaisTermino.h"

#include <QThread>
#include <csignal>

namespace {

// Left to itself the client ends every attachment on SIGINT and SIGTERM,
// from a thread of its own, and the process goes on: the signal must reach
// the program, and the connection must still answer, so that the program
// can end in its own order.
TEST(SinaisCliente, UmSinalChegaAoProgramaEALigacaoContinua)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX signals: the Windows client takes no console event for itself "
                    "(the console's Ctrl+C is tested with the console program)";
#else
    const int descritor = InstalarSinaisTermino();
    ASSERT_GE(descritor, 0);
    BasePayroll base;
    Ligacao ligacao;
    base.Configurar(ligacao);
    LigarBaseDados(ligacao, base.Caminho());
    Consulta qryGeral(ligacao, ligacao.TransacaoPadrao());
    EXPECT_FALSE(DesdePrimeiroSinalTermino());

    std::chrono::milliseconds dormido{0};
    for (const int sinal : {SIGTERM, SIGINT}) {
        ASSERT_EQ(std::raise(sinal), 0);
        // Time for the client's thread, had it been woken.
        QThread::msleep(300);
        dormido += std::chrono::milliseconds(300);
        EXPECT_EQ(LerSinalTermino(descritor), sinal);
        EXPECT_EQ(ObterEntidade(qryGeral), QStringLiteral("Empresa de Teste, Lda.")) << sinal;
        // Deadlines count from the first signal, however late it is read.
        const auto desde = DesdePrimeiroSinalTermino();
        ASSERT_TRUE(desde) << sinal;
        EXPECT_GE(*desde, dormido) << sinal;
    }
    EXPECT_EQ(LerSinalTermino(descritor), 0);
#endif
}

} // namespace
