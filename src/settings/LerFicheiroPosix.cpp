#include "LerFicheiro.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

class Descritor {
public:
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

// QFile cannot tell a refused file from a missing one: the system's own
// error code does.
LeituraFicheiro LerFicheiroInteiro(const QString& caminho, QByteArray& bytes)
{
    bytes.clear();
    const Descritor ficheiro(::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC));
    if (ficheiro.fd() < 0)
        return errno == EACCES || errno == EPERM ? LeituraFicheiro::AcessoNegado : LeituraFicheiro::Falhou;
    char bloco[65536];
    for (;;) {
        const ssize_t lidos = ::read(ficheiro.fd(), bloco, sizeof bloco);
        if (lidos == 0)
            return LeituraFicheiro::Lido;
        if (lidos < 0) {
            if (errno == EINTR)
                continue;
            bytes.clear();
            return LeituraFicheiro::Falhou;
        }
        bytes.append(bloco, lidos);
    }
}
