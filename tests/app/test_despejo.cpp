// Both programs, while they run: no core dump and not dumpable, read from
// outside as /proc shows them, whether the tests run as root or not. Each waits on a server that accepts and
// never answers, so that it is caught in the middle of its work.
#include "PortaLocal.h"
#include "ProgramaReal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr gid_t kGrupoNinguem = 65534;

// "Max core file size  <soft>  <hard>  bytes": the two limits.
QStringList LimiteNucleo(qint64 pid)
{
    QFile limites(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limites.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& linha : limites.readAll().split('\n'))
        if (linha.startsWith("Max core file size"))
            return QString::fromLatin1(linha.mid(26)).simplified().split(u' ').mid(0, 2);
    return {};
}

struct CasoPrograma {
    const char* nome;
    const char* executavel;
    QStringList argumentos;
};

void PrintTo(const CasoPrograma& caso, std::ostream* os)
{
    *os << caso.nome;
}

class SemDespejo : public ::testing::TestWithParam<CasoPrograma> {};

TEST_P(SemDespejo, LimiteZeroEEntradasDoRoot)
{
    // The child starts with the largest core limit it may have, so that a
    // 0 is the program's own; as root, in a group of its own, so that its
    // /proc entries' group tells whether it is dumpable.
    rlimit atual{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &atual), 0);
    const bool root = geteuid() == 0;
    if (!root && atual.rlim_max == 0)
        GTEST_SKIP() << "the hard core limit is 0 here: a program's own 0 could not be told apart";

    PortaLocal porta(PortaLocal::Comportamento::Aceita);
    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath(QStringLiteral("utilizador/NTQ"));
    QDir(pasta.path()).mkpath(QStringLiteral("maquina"));
    {
        QFile registo(pasta.filePath(QStringLiteral("utilizador/NTQ/registry.reg")));
        ASSERT_TRUE(registo.open(QIODevice::WriteOnly));
        registo.write(RegistryComBasesNoServidor({QStringLiteral("/srv/nada.fdb")},
                                                 QStringLiteral("127.0.0.1/%1").arg(porta.Porta()), "senha"));
    }
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta.filePath(QStringLiteral("utilizador")));
    ambiente.insert(QStringLiteral("XDG_CONFIG_DIRS"), pasta.filePath(QStringLiteral("maquina")));
    processo.setProcessEnvironment(ambiente);
    processo.setChildProcessModifier([root] {
        rlimit maximo{};
        getrlimit(RLIMIT_CORE, &maximo);
        maximo.rlim_cur = maximo.rlim_max = root ? RLIM_INFINITY : maximo.rlim_max;
        setrlimit(RLIMIT_CORE, &maximo);
        if (root && setgid(kGrupoNinguem) != 0)
            _exit(99);
    });
    processo.start(QString::fromUtf8(GetParam().executavel), GetParam().argumentos);
    ASSERT_TRUE(processo.waitForStarted());
    const qint64 pid = processo.processId();

    // Both come in the program's first steps. The files in /proc/<pid>
    // (not the folder itself) of a process that is not dumpable are root's.
    QStringList limite;
    struct stat entrada{};
    const QByteArray entradas = QStringLiteral("/proc/%1/limits").arg(pid).toLocal8Bit();
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 10000 && processo.state() == QProcess::Running) {
        limite = LimiteNucleo(pid);
        ASSERT_EQ(::stat(entradas.constData(), &entrada), 0);
        if (limite == QStringList{"0", "0"} && entrada.st_uid == 0 && entrada.st_gid == 0)
            break;
        QThread::msleep(20);
    }
    ASSERT_EQ(processo.state(), QProcess::Running) << processo.readAllStandardError().toStdString();
    EXPECT_EQ(limite, (QStringList{"0", "0"}));
    EXPECT_EQ(entrada.st_uid, 0u);
    EXPECT_EQ(entrada.st_gid, 0u) << "a dumpable process's entries are its own user's and group's";

    processo.kill();
    processo.waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(
    Programas, SemDespejo,
    ::testing::Values(CasoPrograma{"Janela", EXECUTAVEL, {}},
                      CasoPrograma{"Consola", CONSOLA, {QStringLiteral("--todas")}}),
    [](const auto& info) { return info.param.nome; });

} // namespace
