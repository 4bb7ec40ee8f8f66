#include "platform/FioDuradouro.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> destruidos{0};

struct ContaDestruicao {
    ~ContaDestruicao() { ++destruidos; }
};

TEST(FioDuradouro, JuntarEsperaPeloFimDoTrabalho)
{
    bool feito = false;
    FioDuradouro fio([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        feito = true;
    });
    fio.Juntar();
    EXPECT_TRUE(feito);
    fio.Juntar();
}

TEST(FioDuradouro, JuntarComLimiteDizSeOTrabalhoAcabou)
{
    std::mutex mutex;
    std::condition_variable mudou;
    bool solto = false;
    FioDuradouro fio([&] {
        std::unique_lock trinco(mutex);
        mudou.wait(trinco, [&] { return solto; });
    });
    EXPECT_FALSE(fio.Juntar(std::chrono::milliseconds(20)));
    {
        const std::lock_guard trinco(mutex);
        solto = true;
    }
    mudou.notify_all();
    EXPECT_TRUE(fio.Juntar(std::chrono::seconds(60)));
    EXPECT_TRUE(fio.Juntar(std::chrono::milliseconds(0)));
}

// The point of it: the thread a run used neither ends nor destroys its
// thread_locals when the run ends, and the next run gets it again.
TEST(FioDuradouro, OFioNaoAcabaESeguinteOReutiliza)
{
    std::thread::id primeiro;
    {
        FioDuradouro fio([&] {
            thread_local ContaDestruicao conta;
            (void)conta;
            primeiro = std::this_thread::get_id();
        });
    }
    EXPECT_EQ(destruidos, 0);
    std::thread::id segundo;
    FioDuradouro([&] { segundo = std::this_thread::get_id(); }).Juntar();
    EXPECT_EQ(segundo, primeiro);
    EXPECT_NE(segundo, std::this_thread::get_id());
}

TEST(FioDuradouro, DoisAoMesmoTempoCorremEmFiosDiferentes)
{
    std::mutex mutex;
    std::condition_variable mudou;
    int aCorrer = 0;
    std::thread::id ids[2];
    auto trabalho = [&](int i) {
        ids[i] = std::this_thread::get_id();
        std::unique_lock trinco(mutex);
        ++aCorrer;
        mudou.notify_all();
        // Each waits for the other: one thread for both would never end.
        mudou.wait(trinco, [&] { return aCorrer == 2; });
    };
    FioDuradouro a([&] { trabalho(0); });
    FioDuradouro b([&] { trabalho(1); });
    a.Juntar();
    b.Juntar();
    EXPECT_NE(ids[0], ids[1]);
}

// What a console run does on its worker: Qt objects of the thread's own and
// matches of Qt's regular expressions, whose JIT stack is a thread_local.
// On threads that ended, as under Windows, this faulted within a few runs.
TEST(FioDuradouro, CorridasComExpressoesRegularesDoQt)
{
    const QRegularExpression comentario(QStringLiteral("(\\/\\*.*\\*\\/)"));
    int achados = 0;
    for (int i = 0; i < 20; ++i) {
        FioDuradouro([&] {
            const QObject objeto;
            if (objeto.thread() != nullptr && comentario.match(QStringLiteral("a /* %1 */ b").arg(i)).hasMatch())
                ++achados;
        }).Juntar();
    }
    EXPECT_EQ(achados, 20);
}

} // namespace
