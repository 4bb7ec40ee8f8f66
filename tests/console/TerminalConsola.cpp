#include "TerminalConsola.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QByteArray kPergunta = QByteArrayLiteral("Tem a certeza que deseja sobrepor as tabelas de IRS?");

class Descritor {
public:
    explicit Descritor(int descritor) : descritor_(descritor) {}
    ~Descritor()
    {
        if (descritor_ >= 0)
            ::close(descritor_);
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int Valor() const { return descritor_; }

private:
    int descritor_;
};

} // namespace

SaidaTerminal CorrerConsolaNumTerminal(const QStringList& argumentos, const QByteArray& resposta)
{
    QTemporaryDir pasta;
    const QByteArray ficheiroSaida = QFile::encodeName(pasta.filePath(QStringLiteral("saida.txt")));
    const Descritor mestre(::posix_openpt(O_RDWR | O_NOCTTY));
    if (mestre.Valor() < 0 || ::grantpt(mestre.Valor()) != 0 || ::unlockpt(mestre.Valor()) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const QByteArray escravo = ::ptsname(mestre.Valor());

    // Everything the child needs, made before the fork.
    std::vector<QByteArray> textos{QByteArrayLiteral(CONSOLA)};
    for (const QString& a : argumentos)
        textos.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    const pid_t filho = ::fork();
    if (filho < 0)
        throw std::runtime_error("fork failed");
    if (filho == 0) {
        ::setsid();
        const int terminal = ::open(escravo.constData(), O_RDWR);
        const int saida = ::open(ficheiroSaida.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (terminal < 0 || saida < 0)
            ::_exit(127);
        ::dup2(terminal, 0);
        ::dup2(saida, 1);
        ::dup2(terminal, 2);
        ::close(mestre.Valor());
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    SaidaTerminal resultado;
    QByteArray mostrado;
    int estado = 0;
    bool terminou = false;
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 60000) {
        pollfd espera{mestre.Valor(), POLLIN, 0};
        if (::poll(&espera, 1, 50) > 0) {
            char bloco[4096];
            const ssize_t lidos = ::read(mestre.Valor(), bloco, sizeof bloco);
            if (lidos > 0)
                mostrado.append(bloco, lidos);
            else if (terminou)
                break; // EIO: the program and its terminal are gone
        } else if (terminou) {
            break;
        }
        if (!resultado.perguntou && mostrado.contains(kPergunta)) {
            resultado.perguntou = true;
            if (!resposta.isEmpty() && ::write(mestre.Valor(), resposta.constData(), resposta.size()) != resposta.size())
                throw std::runtime_error("the answer was not written");
        }
        if (!terminou && ::waitpid(filho, &estado, WNOHANG) == filho)
            terminou = true;
    }
    if (!terminou) {
        ::kill(filho, SIGKILL);
        ::waitpid(filho, &estado, 0);
    }
    resultado.estado = terminou && WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    resultado.terminal = QString::fromUtf8(mostrado).remove(u'\r');
    QFile saida(pasta.filePath(QStringLiteral("saida.txt")));
    if (saida.open(QIODevice::ReadOnly))
        resultado.saida = QString::fromUtf8(saida.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return resultado;
}
