// Both programs, while they run: no core dump and not dumpable, read from
// outside as /proc shows them, whether the tests run as root or not; and, read
// by root, their memory holds no copy of the password's settings forms. Each
// waits on a server that accepts and never answers, so that it is caught in
// the middle of its work.
#include "PortaLocal.h"
#include "ProgramaReal.h"

#include "settings/Definicoes.h"
#include "shell/Windows1252.h"

#include <QByteArrayView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <signal.h>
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

// The password as the product stores it scrambles to printable text; long
// enough that no other bytes of the process match it by chance.
const QByteArray kPasswordRegisto = QByteArrayLiteral("senha-do-servidor-para-o-despejo-7b31e0c9");

QByteArray EmUtf16LE(const QString& texto)
{
    QByteArray bytes;
    for (const QChar c : texto) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// The value the build puts beside the programs, which both read for their
// other settings while the registry's password is the one used.
QString PasswordDoIniAoLado()
{
    QFile ini(QFileInfo(QString::fromUtf8(EXECUTAVEL)).dir().filePath(QStringLiteral("atualizar-irs.ini")));
    if (!ini.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& linha : ini.readAll().split('\n'))
        if (linha.startsWith("PasswordPredefinida="))
            return QString::fromUtf8(linha.mid(20).trimmed());
    return {};
}

constexpr quint64 kPedaco = 16u << 20;
constexpr quint64 kMaiorRegiao = 4ull << 30;

// How many times `agulha` occurs in the readable memory of the process.
int Ocorrencias(qint64 pid, const QByteArray& agulha)
{
    QFile mapas(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!mapas.open(QIODevice::ReadOnly))
        return -1;
    const int memoria = ::open(QStringLiteral("/proc/%1/mem").arg(pid).toLocal8Bit().constData(), O_RDONLY);
    if (memoria < 0)
        return -1;
    int total = 0;
    for (const QByteArray& linha : mapas.readAll().split('\n')) {
        const QList<QByteArray> campos = linha.simplified().split(' ');
        if (campos.size() < 2 || !campos[1].startsWith('r') || linha.endsWith("[vvar]"))
            continue;
        const QList<QByteArray> limites = campos[0].split('-');
        const quint64 inicio = limites[0].toULongLong(nullptr, 16);
        const quint64 fim = limites[1].toULongLong(nullptr, 16);
        // A sanitizer's shadow reserves terabytes that the program's own
        // data never fills.
        if (fim - inicio > kMaiorRegiao)
            continue;
        // In pieces, each overlapping the last by a needle less one byte,
        // so that one found across two pieces is counted once.
        QByteArray pedaco(static_cast<qsizetype>(kPedaco), Qt::Uninitialized);
        for (quint64 posicao = inicio; posicao < fim;) {
            const quint64 quantos = std::min<quint64>(kPedaco, fim - posicao);
            const ssize_t lidos = ::pread(memoria, pedaco.data(), quantos, static_cast<off_t>(posicao));
            if (lidos <= 0)
                break;
            const QByteArrayView lido(pedaco.constData(), lidos);
            for (qsizetype i = lido.indexOf(agulha); i >= 0; i = lido.indexOf(agulha, i + 1))
                ++total;
            if (static_cast<quint64>(lidos) < quantos || posicao + quantos >= fim)
                break;
            posicao += quantos - static_cast<quint64>(agulha.size() - 1);
        }
    }
    ::close(memoria);
    return total;
}

// True once the process has a connection established to the port: by then it
// has read its settings and is waiting for the server's answer.
bool LigadoA(qint64 pid, int porta)
{
    QFile tabela(QStringLiteral("/proc/%1/net/tcp").arg(pid));
    if (!tabela.open(QIODevice::ReadOnly))
        return false;
    const QByteArray remoto = QByteArray::number(porta, 16).toUpper().rightJustified(4, '0').prepend(':');
    for (const QByteArray& linha : tabela.readAll().split('\n')) {
        const QList<QByteArray> campos = linha.simplified().split(' ');
        if (campos.size() > 3 && campos[2].endsWith(remoto) && campos[3] == "01")
            return true;
    }
    return false;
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

class SemCopiasDaPassword : public ::testing::TestWithParam<CasoPrograma> {};

// The registry's scrambled FBP and the ini's textual PasswordPredefinida, in
// the bytes of their files and as decoded text, are cleared once read; the
// decoded password itself is what the connection keeps, in Windows-1252 bytes,
// never as text.
TEST_P(SemCopiasDaPassword, NemBaralhadaNemTextualEnquantoLiga)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root reads the memory of a process that is not dumpable";
    const QString predefinida = PasswordDoIniAoLado();
    ASSERT_GE(predefinida.size(), 6) << "the build puts atualizar-irs.ini beside the program";

    PortaLocal porta(PortaLocal::Comportamento::Aceita);
    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath(QStringLiteral("utilizador/NTQ"));
    QDir(pasta.path()).mkpath(QStringLiteral("maquina"));
    {
        QFile registo(pasta.filePath(QStringLiteral("utilizador/NTQ/registry.reg")));
        ASSERT_TRUE(registo.open(QIODevice::WriteOnly));
        registo.write(RegistryComBasesNoServidor({QStringLiteral("/srv/nada.fdb")},
                                                 QStringLiteral("127.0.0.1/%1").arg(porta.Porta()), kPasswordRegisto));
    }
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta.filePath(QStringLiteral("utilizador")));
    ambiente.insert(QStringLiteral("XDG_CONFIG_DIRS"), pasta.filePath(QStringLiteral("maquina")));
    processo.setProcessEnvironment(ambiente);
    processo.start(QString::fromUtf8(GetParam().executavel), GetParam().argumentos);
    ASSERT_TRUE(processo.waitForStarted());
    const qint64 pid = processo.processId();

    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 10000 && processo.state() == QProcess::Running && !LigadoA(pid, porta.Porta()))
        QThread::msleep(20);
    ASSERT_TRUE(LigadoA(pid, porta.Porta())) << processo.readAllStandardError().toStdString();
    // The attachment's first packet is sent by now; what it left is settled.
    QThread::msleep(300);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);

    const QString baralhada = DeWindows1252(DecodificarPassword(kPasswordRegisto, QByteArrayLiteral("KWZ")));
    struct Forma {
        const char* nome;
        QByteArray bytes;
    };
    const Forma formas[] = {
        {"FBP as in the file", baralhada.toUtf8()},
        {"FBP as text", EmUtf16LE(baralhada)},
        {"the password as text", EmUtf16LE(DeWindows1252(kPasswordRegisto))},
        {"PasswordPredefinida as in the file", predefinida.toUtf8()},
        {"PasswordPredefinida as text", EmUtf16LE(predefinida)},
    };
    for (const Forma& forma : formas)
        EXPECT_EQ(Ocorrencias(pid, forma.bytes), 0) << forma.nome;
    EXPECT_GT(Ocorrencias(pid, kPasswordRegisto), 0) << "the connection keeps the clear bytes: the scan reads them";

    ::kill(static_cast<pid_t>(pid), SIGCONT);
    processo.kill();
    processo.waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(Programas, SemCopiasDaPassword,
                         ::testing::Values(CasoPrograma{"Janela", EXECUTAVEL, {}},
                                           CasoPrograma{"Consola", CONSOLA, {QStringLiteral("--todas")}}),
                         [](const auto& info) { return info.param.nome; });

INSTANTIATE_TEST_SUITE_P(
    Programas, SemDespejo,
    ::testing::Values(CasoPrograma{"Janela", EXECUTAVEL, {}},
                      CasoPrograma{"Consola", CONSOLA, {QStringLiteral("--todas")}}),
    [](const auto& info) { return info.param.nome; });

} // namespace
