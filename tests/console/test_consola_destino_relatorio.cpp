// Where --relatorio may write: nothing that is there is destroyed, a report
// that can't be written says so in the status, and no temporary file stays.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "DefinicoesTeste.h"
#include "EstadosConjunto.h"
#include "ImprimirQString.h"
#include "ProcessoConsola.h"
#include "platform/EstadoFicheiro.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A file that can't be opened gives an empty array. That never equals a real digest of 32 bytes,
// so a file removed during the run shows up as a difference.
QByteArray Resumo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Returns nothing because ASSERT_TRUE needs a void function. The file is written out and closed
// when `f` goes out of scope.
void EscreverFicheiro(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The tool's temporary files in a folder.
QStringList Temporarios(const QString& pasta)
{
    // The names start with a dot, so they are listed only with the Hidden flag.
    return QDir(pasta).entryList({QStringLiteral(".atualizar-irs-relatorio.*")},
                                 QDir::AllEntries | QDir::Hidden | QDir::System);
}

// Enough for the program to take a file as a report of its own and replace it: the key
// "ferramenta" with its name.
const QByteArray kRelatorioAnterior =
    QByteArrayLiteral("{\"ferramenta\": \"atualizar-irs-consola\", \"codigo_saida\": 0}\n");

// One listed database, a folder of the test's own, and what the case put
// where the report goes.
struct Cenario {
    BasePayroll base;
    BasePayroll outra; // not listed
    DefinicoesTeste definicoes;
    QTemporaryDir pasta;
    // Stays -1 unless the case opens a FIFO for reading; the test then reads it at the end and
    // closes it.
    int leitorFifo = -1;
    QMap<QString, QByteArray> antes; // files that must keep their bytes

    QString Em(const char* nome) const { return pasta.filePath(QString::fromUtf8(nome)); }
    // Takes the digest at the moment of the call, so call it only after the file has its contents.
    void Guardar(const QString& caminho) { antes.insert(caminho, Resumo(caminho)); }
};

// The system's null or full device, as a node of the test's own: a faulty
// build replaces what is at the path, and must not replace /dev/null.
// Empty when the system lets no test make one (not root, a nodev mount).
QString Dispositivo(Cenario& c, const char* nome, dev_t numero)
{
    const QString caminho = c.Em(nome);
    // An S_IFCHR node with the device's own numbers behaves as that device under any path.
    if (::mknod(QFile::encodeName(caminho), S_IFCHR | 0666, numero) != 0)
        return {};
    // Making the node can succeed where using it is forbidden, as on a nodev mount, so it is
    // opened once to find out.
    const int descritor = ::open(QFile::encodeName(caminho), O_WRONLY);
    if (descritor < 0)
        return {};
    ::close(descritor);
    return caminho;
}

// One destination for the report and what the run must do with it. `preparar` runs before the
// program starts and may return an empty path, which skips the case.
struct CasoDestino {
    const char* nome;
    // Makes what the case needs and returns the report's path.
    std::function<QString(Cenario&)> preparar;
    // In these cases 0 is a run whose report was written, 2 a destination refused before any
    // database is opened, and 4 a report that failed while being written.
    int estado;
    // The program's one line for the report, with <relatorio> and <base>;
    // empty: no error line at all.
    QString linha;
    // What the database ends with: updated, or never opened (the run
    // stopped before it).
    enum { Atualizada, Intocada } base;
    // While the run goes, as soon as it has started.
    std::function<void(Cenario&)> durante = {};
    // A file-size limit for the program, SIGXFSZ ignored.
    rlim_t limiteTamanho = RLIM_INFINITY;
    // In place of --todas.
    QStringList escolha = {QStringLiteral("--todas")};
};

// Holds nothing itself; each case builds its own Cenario inside the test.
class DestinoRelatorio : public ::testing::TestWithParam<CasoDestino> {};

// The two beginnings tell the failures apart: this one goes with status 2 and a database left
// untouched, the next with status 4.
const QString kCriar = QString::fromUtf8("ERRO: Não foi possível criar o relatório <relatorio>: ");
const QString kEscrever = QString::fromUtf8("ERRO: Não foi possível escrever o relatório <relatorio>: ");

// Used instead of CorrerConsola because the size limit must be set in the child alone. The exit
// status follows the same rule, with -1 for a run that didn't end normally.
SaidaConsola Correr(const QStringList& argumentos, rlim_t limite, const std::function<void()>& durante)
{
    QProcess processo;
    // Runs in the child between fork and exec, so this process keeps its own limit and can still
    // write its files. The ignored signal turns a write past the limit into an error that the
    // program can report.
    processo.setChildProcessModifier([limite] {
        const rlimit tamanho = {limite, limite};
        ::setrlimit(RLIMIT_FSIZE, &tamanho);
        ::signal(SIGXFSZ, SIG_IGN);
    });
    processo.start(QStringLiteral(CONSOLA), argumentos);
    // Runs in this same thread, so the wait for the program's end begins only when the case's
    // action has returned.
    if (durante)
        durante();
    processo.waitForFinished(120000);
    SaidaConsola saida;
    saida.estado = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    // Empty parts are dropped, so a program that printed nothing gives an empty list, as the
    // untouched cases require.
    saida.saida = QString::fromUtf8(processo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    saida.erros = QString::fromUtf8(processo.readAllStandardError());
    return saida;
}

TEST_P(DestinoRelatorio, NadaDestruidoEstadoDitoSemTemporarios)
{
    const CasoDestino& caso = GetParam();
    Cenario cenario;
    cenario.definicoes.ListarBases({cenario.base.Caminho()});
    const QString relatorio = caso.preparar(cenario);
    // Only the device cases return an empty path, when the system doesn't let the test make a
    // node.
    if (relatorio.isEmpty())
        GTEST_SKIP() << "no device node can be made here";
    // Taken after the preparation, so the digests cover exactly the state that the program finds.
    cenario.Guardar(cenario.base.Caminho());
    cenario.Guardar(cenario.outra.Caminho());
    // Remembers the kind and identity of what is at the path, to tell later whether it was
    // replaced by another file.
    const EstadoFicheiro antes = EstadoDoNome(QFileInfo(relatorio).filesystemFilePath());

    const SaidaConsola consola =
        Correr(caso.escolha + QStringList{QStringLiteral("--relatorio"), relatorio}, caso.limiteTamanho, [&] {
            if (caso.durante)
                caso.durante(cenario);
        });

    EXPECT_EQ(consola.estado, caso.estado) << consola.erros.toStdString();
    // The temporary paths are known only now, so the table holds markers in their place.
    const QString linha = QString(caso.linha)
                              .replace(QStringLiteral("<relatorio>"), relatorio)
                              .replace(QStringLiteral("<base>"), cenario.base.Caminho());
    if (linha.isEmpty()) {
        EXPECT_FALSE(consola.erros.contains(QStringLiteral("ERRO:"))) << consola.erros.toStdString();
    } else {
        // Other lines may come before it, but the report's line must be the last.
        EXPECT_TRUE(consola.erros.endsWith(linha + u'\n')) << consola.erros.toStdString();
        // The phrase occurs once in each expected line ("um relatório" doesn't match it), so a
        // count of 1 means that the failure was told only once.
        EXPECT_EQ(consola.erros.count(QString::fromUtf8("o relatório")), 1) << consola.erros.toStdString();
    }
    if (caso.base == CasoDestino::Intocada) {
        // An untouched database also means that no block was opened for it on standard output.
        EXPECT_TRUE(consola.saida.isEmpty()) << consola.saida.join(u'\n').toStdString();
        // Before reading it, which changes its header.
        EXPECT_EQ(Resumo(cenario.base.Caminho()), cenario.antes.value(cenario.base.Caminho()))
            << "the database untouched";
        EXPECT_EQ(cenario.base.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 0);
    } else {
        EXPECT_EQ(cenario.base.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 1);
    }
    // The listed database is left out: the run may have updated it, and the count above has read
    // it in any case. The one that isn't listed must keep its bytes in every case.
    for (auto i = cenario.antes.cbegin(); i != cenario.antes.cend(); ++i) {
        if (i.key() != cenario.base.Caminho()) {
            EXPECT_EQ(Resumo(i.key()), i.value()) << i.key().toStdString();
        }
    }
    // A device or a FIFO stays what it was.
    if (antes.tipo == TipoFicheiro::Caracteres || antes.tipo == TipoFicheiro::Fifo) {
        // The same kind alone wouldn't do, since a new node could have taken the old one's place;
        // it must still be the same file.
        const EstadoFicheiro depois = EstadoDoNome(QFileInfo(relatorio).filesystemFilePath());
        EXPECT_EQ(depois.tipo, antes.tipo);
        EXPECT_TRUE(depois.MesmoFicheiro(antes));
    }
    EXPECT_EQ(Temporarios(cenario.pasta.path()), QStringList());
    // Some cases put the report beside the database, so its folder is checked as well.
    EXPECT_EQ(Temporarios(QFileInfo(cenario.base.Caminho()).path()), QStringList());
    if (cenario.leitorFifo >= 0) {
        QByteArray lido;
        char bloco[4096];
        // The program has ended and closed its side, so the read gives the stored bytes and then
        // 0. The report must fit in the pipe's buffer, as nothing reads it while the program runs.
        for (ssize_t n; (n = ::read(cenario.leitorFifo, bloco, sizeof bloco)) > 0;)
            lido.append(bloco, n);
        ::close(cenario.leitorFifo);
        EXPECT_EQ(QJsonDocument::fromJson(lido).object()[QStringLiteral("ferramenta")].toString(),
                  QStringLiteral("atualizar-irs-consola"))
            << lido.left(200).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Destinos, DestinoRelatorio,
    ::testing::Values(CasoDestino{"ABaseListada", [](Cenario& c) { return c.base.Caminho(); }, 2,
                                  kCriar + QString::fromUtf8("é a Base de Dados <base>, listada nas definições"),
                                  CasoDestino::Intocada},
                      CasoDestino{"UmaLigacaoFisicaDaBase",
                                  [](Cenario& c) {
                                      // The link is made in the database's own folder, because a
                                      // hard link can't cross into another file system.
                                      const QString nome =
                                          QFileInfo(c.base.Caminho()).dir().filePath(QStringLiteral("outro-nome.json"));
                                      EXPECT_EQ(::link(QFile::encodeName(c.base.Caminho()), QFile::encodeName(nome)),
                                                0);
                                      return nome;
                                  },
                                  2, kCriar + QString::fromUtf8("é a Base de Dados <base>, listada nas definições"),
                                  CasoDestino::Intocada},
                      CasoDestino{"UmaLigacaoSimbolicaParaABase",
                                  [](Cenario& c) {
                                      // The path given is that of the link, yet the error must
                                      // name the database it leads to.
                                      EXPECT_TRUE(QFile::link(c.base.Caminho(), c.Em("r.json")));
                                      return c.Em("r.json");
                                  },
                                  2, kCriar + QString::fromUtf8("é a Base de Dados <base>, listada nas definições"),
                                  CasoDestino::Intocada},
                      CasoDestino{"OutraFdb", [](Cenario& c) { return c.outra.Caminho(); }, 2,
                                  kCriar + QString::fromUtf8("já existe e não é um relatório desta ferramenta"),
                                  CasoDestino::Intocada},
                      CasoDestino{"UmFicheiroQualquer",
                                  [](Cenario& c) {
                                      // Has the right key with another program's name: the key
                                      // alone must not let the file be replaced.
                                      EscreverFicheiro(c.Em("notas.txt"), "{\"ferramenta\": \"outra\"}\n");
                                      c.Guardar(c.Em("notas.txt"));
                                      return c.Em("notas.txt");
                                  },
                                  2, kCriar + QString::fromUtf8("já existe e não é um relatório desta ferramenta"),
                                  CasoDestino::Intocada},
                      CasoDestino{"UmRelatorioAnteriorESubstituido",
                                  [](Cenario& c) {
                                      // Not recorded in `antes`, since its bytes are meant to
                                      // change.
                                      EscreverFicheiro(c.Em("r.json"), kRelatorioAnterior);
                                      return c.Em("r.json");
                                  },
                                  0,
                                  {},
                                  CasoDestino::Atualizada},
                      CasoDestino{"UmaPaginaAnteriorESubstituida",
                                  [](Cenario& c) {
                                      // For a page, the mark is the generator's meta tag with the
                                      // program's name; the page of another program, below, lacks
                                      // it.
                                      EscreverFicheiro(c.Em("r.html"),
                                                       "<!DOCTYPE html>\n<html lang=\"pt\">\n<head>\n"
                                                       "<meta charset=\"utf-8\"/>\n<meta name=\"generator\" "
                                                       "content=\"atualizar-irs-consola\"/>\n</head></html>\n");
                                      return c.Em("r.html");
                                  },
                                  0,
                                  {},
                                  CasoDestino::Atualizada},
                      CasoDestino{"UmaPaginaDeOutroPrograma",
                                  [](Cenario& c) {
                                      EscreverFicheiro(c.Em("p.html"), "<!DOCTYPE html>\n<html><body>notas</body></html>\n");
                                      // Recorded after it is written, so the test can see that the
                                      // refused page kept its bytes.
                                      c.Guardar(c.Em("p.html"));
                                      return c.Em("p.html");
                                  },
                                  2, kCriar + QString::fromUtf8("já existe e não é um relatório desta ferramenta"),
                                  CasoDestino::Intocada},
                      CasoDestino{"DispositivoNulo",
                                  [](Cenario& c) { return Dispositivo(c, "null", makedev(1, 3)); },
                                  0,
                                  {},
                                  CasoDestino::Atualizada},
                      CasoDestino{"UmFifoLido",
                                  [](Cenario& c) {
                                      EXPECT_EQ(::mkfifo(QFile::encodeName(c.Em("fifo")), 0600), 0);
                                      // Without O_NONBLOCK, this open would wait for a writer, and
                                      // the program that writes hasn't been started yet.
                                      c.leitorFifo = ::open(QFile::encodeName(c.Em("fifo")), O_RDONLY | O_NONBLOCK);
                                      return c.Em("fifo");
                                  },
                                  0,
                                  {},
                                  CasoDestino::Atualizada},
                      CasoDestino{"UmFifoQueNinguemLe",
                                  [](Cenario& c) {
                                      // No reader is opened here. A plain open for writing would
                                      // block on such a FIFO, so the program has to refuse it and
                                      // not hang.
                                      EXPECT_EQ(::mkfifo(QFile::encodeName(c.Em("fifo")), 0600), 0);
                                      return c.Em("fifo");
                                  },
                                  2, kCriar + QString::fromUtf8("nenhum processo está a ler o FIFO"),
                                  CasoDestino::Intocada},
                      CasoDestino{"DispositivoCheio", [](Cenario& c) { return Dispositivo(c, "full", makedev(1, 7)); },
                                  4, kEscrever + QStringLiteral("No space left on device"), CasoDestino::Atualizada},
                      // The limit would stop the database's engine as well (its lock
                      // file, mapped in memory, can't grow): a run that reaches no
                      // database, whose report can't be written over the old one.
                      CasoDestino{"LimiteDeTamanho",
                                  [](Cenario& c) {
                                      // The old report is the program's own, so it may be
                                      // replaced, but the new one can't pass 64 bytes. The old one
                                      // must then stay whole.
                                      EscreverFicheiro(c.Em("r.json"), kRelatorioAnterior);
                                      c.Guardar(c.Em("r.json"));
                                      return c.Em("r.json");
                                  },
                                  4,
                                  kEscrever + QStringLiteral("File too large"),
                                  CasoDestino::Intocada,
                                  {},
                                  64,
                                  {QStringLiteral("--base"), QStringLiteral("/nao/listada.fdb")}},
                      CasoDestino{"PastaRemovidaDuranteAExecucao",
                                  [](Cenario& c) {
                                      // A folder inside the scenario's own, so that removing it
                                      // leaves the outer one for the final checks.
                                      EXPECT_TRUE(QDir(c.pasta.path()).mkdir(QStringLiteral("sub")));
                                      return c.Em("sub/r.json");
                                  },
                                  4, kEscrever + QStringLiteral("No such file or directory"), CasoDestino::Atualizada,
                                  [](Cenario& c) {
                                      // Once the run has made its temporary file there.
                                      QElapsedTimer relogio;
                                      relogio.start();
                                      // Waits until the program has accepted the destination;
                                      // removing the folder sooner would bring the creation error
                                      // and status 2. The 20 second limit keeps the test from
                                      // hanging if the file never appears.
                                      while (Temporarios(c.Em("sub")).isEmpty() && relogio.elapsed() < 20000)
                                          QThread::msleep(1);
                                      EXPECT_TRUE(QDir(c.Em("sub")).removeRecursively());
                                  }}),
    NomeDoCaso);

// A run killed before its end leaves its temporary file; the next run into
// that folder removes it, and leaves those of a run still going and of
// another machine.
TEST(DestinoRelatorioTemporarios, OsDeUmaExecucaoMortaSaoRemovidosPelaSeguinte)
{
    BasePayroll base;
    DefinicoesTeste definicoes;
    definicoes.ListarBases({base.Caminho()});
    QTemporaryDir pasta;
    const QString relatorio = pasta.filePath(QStringLiteral("r.json"));
    // The host's name as it stands in the temporary files' names, with only ASCII letters, digits
    // and hyphens kept: "pc_01.casa" becomes "pc01casa".
    QString maquina;
    for (const QChar c : QSysInfo::machineHostName())
        if ((c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'-')
            maquina += c;
    // This process's id: a run that goes on.
    const QString vivo =
        QStringLiteral(".atualizar-irs-relatorio.%1.%2.0.tmp").arg(maquina).arg(QCoreApplication::applicationPid());
    // A process of another machine can't be looked up from here, so such a file must stay whatever
    // its number is.
    const QString deOutraMaquina = QStringLiteral(".atualizar-irs-relatorio.outra-maquina.1.0.tmp");
    // Both files are empty, so only their names can decide whether they are kept.
    EscreverFicheiro(pasta.filePath(vivo), {});
    EscreverFicheiro(pasta.filePath(deOutraMaquina), {});

    // Killed at its first line of output, when the temporary file already exists. SIGKILL can't be
    // caught, so the program has no chance to remove it.
    CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), relatorio},
                  [](qint64 pid, const QString&) { ::kill(static_cast<pid_t>(pid), SIGKILL); });
    const QStringList deixados = Temporarios(pasta.path());
    // The two files made above and the one from the killed run. Without that third one, the next
    // run would have nothing to clean up.
    ASSERT_EQ(deixados.size(), 3) << deixados.join(u' ').toStdString();

    const SaidaConsola seguinte = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), relatorio});

    EXPECT_EQ(seguinte.estado, 0) << seguinte.erros.toStdString();
    EXPECT_EQ(Temporarios(pasta.path()), (QStringList{deOutraMaquina, vivo}));
    // The report now at the path comes from the second run, which reached its end.
    EXPECT_EQ(LerRelatorioJson(relatorio)[QStringLiteral("codigo_saida")].toInt(), 0);
}

} // namespace
