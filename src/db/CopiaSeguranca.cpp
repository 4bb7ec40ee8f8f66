/*
 * Takes a database backup by starting it in the server's service manager and copying the service's
 * output into a new local file. Tirar creates the file, attaches to the service, starts the backup
 * and then queries in a loop, each answer being split by LerResposta into data and a sign of
 * whether more will come. The same bytes go to the file and to a running SHA-256, which is
 * compared at the end with one computed from the closed file. FicheiroCopia ties the file to the
 * scope: unless Manter is reached, leaving Tirar by an exception removes it.
 */
#include "db/CopiaSeguranca.h"

#include "db/AlcancarServidor.h"
#include "db/BlocoParametros.h"
#include "db/ClienteFirebird.h"
#include "db/EnderecoServico.h"
#include "db/Ligacao.h"
#include "db/NomeCopia.h"
#include "db/NomeFicheiroCliente.h"
#include "db/ServicoFirebird.h"
#include "platform/EscritaFicheiro.h"
#include "shell/Erro.h"
#include "shell/Interrupcao.h"
#include "shell/Segredo.h"
#include "shell/TextoVisivel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>

namespace {

using Relogio = std::chrono::steady_clock;

// The largest answer a query may ask for.
constexpr int kTamanhoResposta = 65535;
// Names tried in one folder for one second's backups before giving up.
constexpr int kMaisNomes = 1000;

// Made absolute, so a relative folder is resolved against the current directory before the file is
// opened.
std::filesystem::path Fs(const QString& caminho)
{
    return QFileInfo(caminho).filesystemAbsoluteFilePath();
}

bool Ascii(const QString& texto)
{
    return std::all_of(texto.begin(), texto.end(), [](const QChar c) { return c.unicode() < 0x80; });
}

// The system's message comes in the local 8-bit encoding, not necessarily UTF-8.
QString MotivoSistema(const std::system_error& erro)
{
    return QString::fromLocal8Bit(erro.code().message());
}

// The backup's file, new, removed unless it is kept.
class FicheiroCopia {
public:
    FicheiroCopia(const QString& pasta, const QString& baseDados)
    {
        // Read once, so the names tried differ only by their order number and not by a clock that
        // moved on meanwhile.
        const QDateTime agora = QDateTime::currentDateTime();
        for (int ordem = 1; ordem <= kMaisNomes; ++ordem) {
            const QString caminho = QDir(pasta).filePath(NomeFicheiroCopia(baseDados, agora, ordem));
            try {
                // Opened as a new file, and the path is recorded only after that succeeds. An
                // error with the name already present means it is taken, and the next is tried;
                // any other, such as a missing folder, would recur with every name and is raised
                // at once.
                ficheiro_.emplace(Fs(caminho), EscritaFicheiro::Modo::Novo);
                caminho_ = QDir::toNativeSeparators(caminho);
                return;
            } catch (const std::system_error& erro) {
                // Another database of that name, this second: the next name.
                if (QFileInfo::exists(caminho))
                    continue;
                throw Erro(QStringLiteral("não foi possível criar o ficheiro %1: %2")
                               .arg(TextoVisivel(QDir::toNativeSeparators(caminho)), MotivoSistema(erro)));
            }
        }
        throw Erro(QStringLiteral("a pasta %1 já tem %2 cópias desta base de dados com a mesma hora")
                       .arg(TextoVisivel(QDir::toNativeSeparators(pasta)))
                       .arg(kMaisNomes));
    }
    ~FicheiroCopia()
    {
        if (mantido_)
            return;
        // Closed before it is removed, since Windows does not normally delete a file that is still
        // open.
        ficheiro_.reset();
        QFile::remove(caminho_);
    }
    FicheiroCopia(const FicheiroCopia&) = delete;
    FicheiroCopia& operator=(const FicheiroCopia&) = delete;

    const QString& Caminho() const { return caminho_; }

    // Valid only before Fechar, which leaves no open file to write to.
    void Escrever(const QByteArrayView bytes)
    {
        try {
            ficheiro_->Escrever(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
        } catch (const std::system_error& erro) {
            throw Erro(QStringLiteral("não foi possível escrever o ficheiro %1: %2")
                           .arg(TextoVisivel(caminho_), MotivoSistema(erro)));
        }
    }
    // On the disk, then closed.
    void Fechar()
    {
        // Closing can fail too, when the last data reaches the disk, so it is reported like a
        // failed write. The file object is dropped either way.
        try {
            ficheiro_->Fechar();
            ficheiro_.reset();
        } catch (const std::system_error& erro) {
            ficheiro_.reset();
            throw Erro(QStringLiteral("não foi possível gravar o ficheiro %1: %2")
                           .arg(TextoVisivel(caminho_), MotivoSistema(erro)));
        }
    }
    void Manter() { mantido_ = true; }

private:
    QString caminho_;
    std::optional<EscritaFicheiro> ficheiro_;
    // False until the copy has been verified; the destructor goes by this alone.
    bool mantido_ = false;
};

// What one answer of the service holds: the backup's next bytes, and
// whether more is to come (the service still runs).
struct Resposta {
    // A view into the answer's buffer, not a copy: it has to be used before the next query
    // overwrites that buffer.
    QByteArrayView dados;
    bool mais = false;
};

// Walks the answer tag by tag until isc_info_end. A data tag is followed by a two-byte length and
// that many bytes; the other tags accepted carry nothing after them. An answer that runs out
// before the end tag is malformed, as is one whose length points past the buffer.
Resposta LerResposta(const QByteArray& resposta)
{
    const auto malFormada = [] { return Erro(QStringLiteral("o gestor de serviços deu uma resposta mal formada")); };
    Resposta lida;
    qsizetype i = 0;
    while (i < resposta.size()) {
        const auto etiqueta = static_cast<unsigned char>(resposta[i++]);
        switch (etiqueta) {
        case isc_info_svc_to_eof: {
            if (i + 2 > resposta.size())
                throw malFormada();
            // The low byte comes first: 0x34 0x12 is 0x1234, or 4660 bytes. The casts to unsigned
            // keep a byte of 0x80 or more from turning negative.
            const qsizetype tamanho = static_cast<unsigned char>(resposta[i])
                                      | (static_cast<qsizetype>(static_cast<unsigned char>(resposta[i + 1])) << 8);
            i += 2;
            // The result has room for one block, so a second one after a block with data is
            // refused rather than silently replacing it.
            if (i + tamanho > resposta.size() || !lida.dados.isEmpty())
                throw malFormada();
            lida.dados = QByteArrayView(resposta.constData() + i, tamanho);
            i += tamanho;
            break;
        }
        case isc_info_truncated:      // the answer was full
        case isc_info_data_not_ready: // nothing yet
        case isc_info_svc_timeout:    // nothing within the time asked for
            // Noted without returning, because data may stand in the same answer. Without one of
            // these tags the answer is the last.
            lida.mais = true;
            break;
        case isc_info_end:
            return lida;
        default:
            throw Erro(QStringLiteral("o gestor de serviços deu uma resposta inesperada (%1)").arg(etiqueta));
        }
    }
    throw malFormada();
}

// The query's time limit: the server answers within a second, with data or
// without.
QByteArray EnvioEspera()
{
    // The length is given because the bytes include zeros; without it QByteArray would stop at the
    // first one and keep only two.
    return QByteArray("\x40\x04\x00\x01\x00\x00\x00", 7);
}

// Reads the whole file from the disk through its own handle, and sets tamanho only when that
// succeeds.
QString Sha256DoFicheiro(const QString& caminho, qint64& tamanho)
{
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("não foi possível ler de novo o ficheiro %1: %2")
                       .arg(TextoVisivel(caminho), ficheiro.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&ficheiro))
        throw Erro(QStringLiteral("não foi possível ler de novo o ficheiro %1: %2")
                       .arg(TextoVisivel(caminho), ficheiro.errorString()));
    tamanho = ficheiro.size();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

// The settings are copied, so later changes to the caller's do not affect this backup.
CopiaSeguranca::CopiaSeguranca(const ParametrosLigacao& parametros, const QString& path, const QString& pasta)
    : parametros_(parametros), path_(path), pasta_(pasta)
{
}

CopiaGuardada CopiaSeguranca::Tirar()
{
    const auto inicio = Relogio::now();
    // Puts the database's path before the reason. The helpers therefore raise bare reasons in
    // lower case, and the two catch blocks below complete them.
    const auto falhou = [this](const QString& motivo) {
        return Erro(
            QStringLiteral("Não foi possível tirar a cópia de segurança de %1: %2").arg(TextoVisivel(path_), motivo));
    };

    ClienteFirebird& cliente = CarregarClienteFirebird(parametros_.bibliotecaCliente);
    if (!cliente.TemServicos())
        throw falhou(QStringLiteral("a biblioteca cliente do Firebird \"%1\" não tem as funções do gestor de serviços "
                                    "(isc_service_attach, isc_service_start, isc_service_query, isc_service_detach).")
                         .arg(TextoVisivel(parametros_.bibliotecaCliente)));

    // Declared outside the try so that the file outlives the transfer and is still removable if
    // the verification fails.
    std::optional<FicheiroCopia> ficheiro;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 bytes = 0;
    try {
        // Created before the server is contacted, so an unusable folder is reported without
        // starting a backup.
        ficheiro.emplace(pasta_, path_);

        // Splits off the server, since the service manager is addressed there while the database
        // is named as that server sees it. With the local protocol, a path srv:/dados/x.fdb
        // recognised as remote gives the service srv:service_mgr and the database /dados/x.fdb.
        const EnderecoServico endereco = EnderecoServicoDe(parametros_, path_);
        // Marked only where it changes the bytes: an ASCII name is the same
        // either way, and a client or server before 2.5 knows no mark.
        const bool utf8 = Ligacao::NomeEmUtf8(endereco.baseDados, cliente.nomesFicheiroUtf8)
                          && !(Ascii(endereco.servico) && Ascii(endereco.baseDados));
        // A limit of 0 or less skips this check, as does a connection for which no remote server
        // is found.
        if (parametros_.tempoLimiteSegundos > 0) {
            if (const std::optional<ServidorRemoto> servidor = ServidorRemotoDaLigacao(parametros_, path_))
                ExigirServidorAlcancavel(*servidor, parametros_.tempoLimiteSegundos);
        }
        QByteArray bloco = BlocoParametrosServico(parametros_, utf8);
        std::optional<ServicoFirebird> servico;
        {
            // It holds the password: cleared once the client has it.
            const auto apagarBloco = qScopeGuard([&bloco] { ApagarSegredo(bloco); });
            // The guard also runs if attaching raises, so the block is cleared on that path too.
            servico.emplace(cliente, BytesNomeFicheiro(endereco.servico, utf8), bloco, utf8);
        }
        servico->Iniciar(BlocoInicioCopia(BytesNomeFicheiro(endereco.baseDados, utf8)));

        const QByteArray envio = EnvioEspera();
        const QByteArray pedido(1, static_cast<char>(isc_info_svc_to_eof));
        // One buffer serves all the queries; LerResposta's result points into it.
        QByteArray resposta(kTamanhoResposta, '\0');
        // At least one second: with 0, the first answer without data would already be past the
        // limit.
        const auto prazo = std::chrono::seconds(std::max(PrazoSegundos, 1));
        auto ultimosDados = Relogio::now();
        for (;;) {
            // Looked at between queries, so a request made during one waits for its answer.
            if (InterrupcaoPedida(Paragem))
                throw Interrupcao(
                    QStringLiteral("Cópia de segurança de %1 interrompida: o ficheiro incompleto foi removido.")
                        .arg(TextoVisivel(path_)));
            servico->Consultar(envio, pedido, resposta);
            const Resposta lida = LerResposta(resposta);
            if (!lida.dados.isEmpty()) {
                // File, hash and count take the same block before the next query reuses the
                // buffer; the verification below depends on all three agreeing.
                ficheiro->Escrever(lida.dados);
                hash.addData(lida.dados);
                bytes += lida.dados.size();
                ultimosDados = Relogio::now();
            }
            if (!lida.mais)
                break;
            // Measures silence and not total time. With a limit of 15 seconds, a block every 10
            // seconds can go on for hours, while 15 seconds of answers without data end the
            // backup.
            if (Relogio::now() - ultimosDados >= prazo)
                throw Erro(QStringLiteral("o servidor não enviou dados durante %1 segundos").arg(prazo.count()));
        }
        // Tested explicitly, because an empty file would pass the verification: both sizes would
        // be 0 and both hashes equal.
        if (bytes == 0)
            throw Erro(QStringLiteral("o servidor terminou sem enviar dados"));
        // Must come before the file is read back, so that what is checked is the finished file.
        ficheiro->Fechar();
    } catch (const Erro& erro) {
        throw falhou(erro.mensagem());
    }

    CopiaGuardada copia;
    copia.caminho = ficheiro->Caminho();
    copia.bytes = bytes;
    copia.sha256 = QString::fromLatin1(hash.result().toHex());
    try {
        qint64 noDisco = 0;
        const QString lido = Sha256DoFicheiro(copia.caminho, noDisco);
        // The size is compared first because it gives the more telling message; the hash then
        // catches content that changed at the same length.
        if (noDisco != bytes)
            throw Erro(QStringLiteral("o ficheiro %1 tem %2 bytes no disco, e chegaram %3")
                           .arg(TextoVisivel(copia.caminho))
                           .arg(noDisco)
                           .arg(bytes));
        if (lido != copia.sha256)
            throw Erro(QStringLiteral("o SHA-256 do ficheiro %1 lido de novo não é o dos dados recebidos")
                           .arg(TextoVisivel(copia.caminho)));
    } catch (const Erro& erro) {
        throw falhou(erro.mensagem());
    }
    // Reached only when every check has passed; from here the destructor leaves the file in place.
    ficheiro->Manter();
    // Counted from the start of Tirar, so it includes connecting and reading the file back, not
    // just the transfer.
    copia.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
    return copia;
}
