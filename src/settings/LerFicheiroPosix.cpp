#include "settings/LerFicheiro.h"

#include "platform/ApagarMemoria.h"

#include <QFile>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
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

LeituraFicheiro FalhaDoSistema(int erro)
{
    switch (erro) {
    case EACCES:
    case EPERM:
        return LeituraFicheiro::AcessoNegado;
    case ELOOP:
        return LeituraFicheiro::NaoEFicheiro;
    default:
        return LeituraFicheiro::Falhou;
    }
}

// Null when the file is one to read.
std::optional<LeituraFicheiro> Recusa(const struct stat& estado)
{
    if (!S_ISREG(estado.st_mode))
        return LeituraFicheiro::NaoEFicheiro;
    if (estado.st_size > kTamanhoMaximoFicheiro)
        return LeituraFicheiro::Excessivo;
    return std::nullopt;
}

} // namespace

// QFile cannot tell a refused file from a missing one: the system's own
// error code does. A device or a FIFO is never opened; O_NONBLOCK covers one
// put in the file's place between the two looks.
LeituraFicheiro LerFicheiroInteiro(const QString& caminho, QByteArray& bytes)
{
    bytes.clear();
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat estado {};
    if (::stat(nome.constData(), &estado) != 0)
        return FalhaDoSistema(errno);
    if (const auto recusa = Recusa(estado))
        return *recusa;
    const Descritor ficheiro(::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (ficheiro.fd() < 0)
        return FalhaDoSistema(errno);
    if (::fstat(ficheiro.fd(), &estado) != 0)
        return LeituraFicheiro::Falhou;
    if (const auto recusa = Recusa(estado))
        return *recusa;
    // A settings file may hold the password: no copy of it is left behind,
    // neither in the block nor in a buffer outgrown.
    struct Bloco {
        char bytes[65536];
        ~Bloco() { ApagarMemoria(bytes, sizeof bytes); }
    } bloco;
    bytes.reserve(static_cast<qsizetype>(estado.st_size));
    for (;;) {
        const ssize_t lidos = ::read(ficheiro.fd(), bloco.bytes, sizeof bloco.bytes);
        if (lidos == 0)
            return LeituraFicheiro::Lido;
        if (lidos < 0) {
            if (errno == EINTR)
                continue;
            bytes.clear();
            return LeituraFicheiro::Falhou;
        }
        // A file that grows while it is read stops at the bound too.
        if (bytes.size() + lidos > kTamanhoMaximoFicheiro) {
            bytes.clear();
            return LeituraFicheiro::Excessivo;
        }
        bytes.append(bloco.bytes, lidos);
    }
}
