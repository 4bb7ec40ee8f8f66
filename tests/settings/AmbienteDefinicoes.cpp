/*
 * Gives the settings tests an environment of their own: a folder that takes the place of the XDG
 * configuration folders, and helpers that make files, links and other entries. AmbienteDefinicoes
 * points the XDG variables at it while it lives and puts the old values back at the end.
 * CorrerSemPrivilegios runs a check in a forked child without root's rights, where refused files
 * are truly unreadable, and brings the resulting bytes back through a pipe.
 */
#include "AmbienteDefinicoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// Exit codes of the child. The failure message in CorrerSemPrivilegios spells out 90 and 91, so
// both places change together.
enum SaidaFilho { kSaidaOk = 0, kSemPrivilegiosFalhou = 90, kFicheiroNaoRecusado = 91, kEscritaFalhou = 92 };

void PermitirLeitura(const QString& pasta)
{
    ::chmod(QFile::encodeName(pasta).constData(), 0755);
}

bool EscreverTudo(int fd, const QByteArray& bytes)
{
    // write may take fewer bytes than asked, so each round goes on from what was already written.
    qsizetype escritos = 0;
    while (escritos < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + escritos, bytes.size() - escritos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        escritos += n;
    }
    return true;
}

} // namespace

AmbienteDefinicoes::AmbienteDefinicoes()
    : xdgDirs_(qgetenv("XDG_CONFIG_DIRS")), xdgHome_(qgetenv("XDG_CONFIG_HOME"))
{
    // The child of CorrerSemPrivilegios must reach every file that is not
    // refused to it.
    PermitirLeitura(pasta_.path());
    // XDG searches these in order, so "maquina" comes before "outra".
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(pasta_.filePath("maquina") + ":" + pasta_.filePath("outra")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(pasta_.filePath("utilizador")));
    Escrever(FicheiroFerramenta(), "[Ligacao]\nPasswordPredefinida=" + kPasswordPredefinidaTeste + "\n");
}

AmbienteDefinicoes::~AmbienteDefinicoes()
{
    // A variable that was unset comes back empty, which the XDG specification treats as unset.
    qputenv("XDG_CONFIG_DIRS", xdgDirs_);
    qputenv("XDG_CONFIG_HOME", xdgHome_);
}

QString AmbienteDefinicoes::PastaMaquina() const
{
    return pasta_.filePath("maquina");
}

QString AmbienteDefinicoes::FicheiroMaquina() const
{
    return pasta_.filePath("maquina/NTQ/registry.reg");
}

QString AmbienteDefinicoes::FicheiroUtilizador() const
{
    return pasta_.filePath("utilizador/NTQ/registry.reg");
}

QString AmbienteDefinicoes::FicheiroFerramenta() const
{
    return pasta_.filePath("ferramenta/atualizar-irs.ini");
}

DefinicoesFerramenta AmbienteDefinicoes::Ferramenta() const
{
    return DefinicoesFerramenta::DoFicheiro(FicheiroFerramenta());
}

void Escrever(const QString& caminho, const QByteArray& bytes, bool recusado)
{
    const QString pasta = QFileInfo(caminho).path();
    ASSERT_TRUE(QDir().mkpath(pasta));
    // Opens each folder from the file's up to, but not including, the temporary folder: for
    // /tmp/x/maquina/NTQ these are NTQ, maquina and x. "/tmp" does not start with "/tmp/", which
    // ends the loop.
    for (QDir d(pasta); d.path().startsWith(QDir::tempPath() + u'/'); d.cdUp())
        PermitirLeitura(d.path());
    QFile ficheiro(caminho);
    ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(ficheiro.write(bytes), bytes.size());
    ficheiro.close();
    // Owned by root, 0600 keeps "nobody" out; for any other user, 0000 does.
    const mode_t modo = !recusado ? 0644 : ::geteuid() == 0 ? 0600 : 0000;
    ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), modo), 0);
}

QByteArray CorrerSemPrivilegios(const QStringList& recusados, const std::function<QByteArray()>& verificacao)
{
    int tubo[2];
    if (::pipe(tubo) != 0) {
        ADD_FAILURE() << "pipe falhou";
        return {};
    }
    // The child works on a copy of this process's memory: what the check changes there, or a gtest
    // failure it records, does not come back. Only the pipe's bytes and the exit status do.
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(tubo[0]);
        // Groups go first, since after setuid the process may no longer change them.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kSemPrivilegiosFalhou);
        // Confirms the refusal before the check runs. A missing file also ends the child with 91,
        // as its error is ENOENT and not EACCES.
        for (const QString& caminho : recusados) {
            const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY);
            if (fd >= 0 || errno != EACCES)
                ::_exit(kFicheiroNaoRecusado);
        }
        ::_exit(EscreverTudo(tubo[1], verificacao()) ? kSaidaOk : kEscritaFalhou);
    }
    ::close(tubo[1]);
    QByteArray resultado;
    char bloco[4096];
    // Reads to the end before waiting: a result larger than the pipe's buffer would otherwise
    // block the child while the parent waits for it. The end is seen only once every write end is
    // closed, the parent's own included.
    for (ssize_t n; (n = ::read(tubo[0], bloco, sizeof bloco)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        resultado.append(bloco, n);
    }
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == kSaidaOk)
        << "o processo sem privilégios terminou com o estado " << estado
        << " (90: não largou os privilégios; 91: um ficheiro recusado foi lido)";
    return resultado;
}

void PrintTo(const CasoNaoFicheiro& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

void CriarLigacao(const QString& caminho, const QString& alvo)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(caminho).path()));
    // The target is stored as given and need not exist.
    ASSERT_EQ(::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(caminho).constData()), 0);
}

void CriarNaoFicheiro(const QString& caminho, NaoFicheiro tipo)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(caminho).path()));
    const QByteArray nome = QFile::encodeName(caminho);
    switch (tipo) {
    case NaoFicheiro::Pasta:
        ASSERT_TRUE(QDir().mkpath(caminho));
        break;
    case NaoFicheiro::Fifo:
        // Opening a FIFO for reading normally blocks until a writer comes.
        ASSERT_EQ(::mkfifo(nome.constData(), 0644), 0);
        break;
    case NaoFicheiro::LacoDeLigacoes:
        // The link points to its own name in the same folder, so following it fails with ELOOP.
        CriarLigacao(caminho, QFileInfo(caminho).fileName());
        break;
    case NaoFicheiro::LigacaoParaDevZero:
        CriarLigacao(caminho, "/dev/zero");
        break;
    case NaoFicheiro::MaiorQue16MiB: {
        QFile ficheiro(caminho);
        ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
        // 16777217 bytes, the smallest size above 16 MiB.
        ASSERT_TRUE(ficheiro.resize(16 * 1024 * 1024 + 1));
        break;
    }
    }
}
