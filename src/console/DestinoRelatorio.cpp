/*
 * Decides where a report may go, opens that place before the run and fills it once at the end.
 * AnalisarDestino is asked twice, by the constructor and again by Escrever just before the rename,
 * because the path may change while the run works. An empty temporario_ means writing in place,
 * and a ficheiro_ that holds a value means the single write is still to come. Errors of the file
 * system arrive as std::system_error and leave as Erro, with the path and the reason.
 */
#include "console/DestinoRelatorio.h"

#include "platform/EstadoFicheiro.h"
#include "platform/ProcessoVivo.h"
#include "shell/Erro.h"
#include "shell/TextoVisivel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSysInfo>
#include <system_error>
#include <variant>

namespace {

const QString kPrefixoTemporario = QStringLiteral(".atualizar-irs-relatorio.");
// Larger than any report: a file this big is not one, and is not read.
constexpr qint64 kMaiorRelatorio = 256LL * 1024 * 1024;

std::filesystem::path Fs(const QString& caminho)
{
    return QFileInfo(caminho).filesystemAbsoluteFilePath();
}

// The machine's name as a temporary file's name may hold it.
QString Maquina()
{
    QString nome;
    // Dots are dropped because RemoverAbandonados splits the file's name at them: "pc-1.local"
    // becomes "pc-1local" and stays one field.
    for (const QChar c : QSysInfo::machineHostName())
        if ((c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'-')
            nome += c;
    return nome.isEmpty() ? QStringLiteral("maquina") : nome;
}

QString NomeTemporario(const QDir& pasta)
{
    // Machine, process, random number and "tmp", in the order that RemoverAbandonados reads them
    // back.
    return pasta.filePath(kPrefixoTemporario
                          + QStringLiteral("%1.%2.%3.tmp")
                                .arg(Maquina())
                                .arg(QCoreApplication::applicationPid())
                                .arg(QString::number(QRandomGenerator::system()->generate64(), 16)));
}

// The tool's temporary files in the folder whose run, on this machine, is
// gone; those of a run still going (or of another machine) stay.
void RemoverAbandonados(const QDir& pasta)
{
    // The names start with a dot, which Unix treats as hidden: without QDir::Hidden they would not
    // be listed there.
    const QStringList nomes = pasta.entryList({kPrefixoTemporario + QStringLiteral("*.tmp")},
                                              QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& nome : nomes) {
        // After the prefix, "pc1.4120.9f3c.tmp" gives four parts, with the process in the second.
        // With another count, or a process that is not a number, numero stays false and the file
        // is kept.
        const QStringList partes = nome.mid(kPrefixoTemporario.size()).split(u'.');
        bool numero = false;
        const qint64 processo = partes.size() == 4 ? partes[1].toLongLong(&numero) : 0;
        if (!numero || partes[0] != Maquina() || processo == QCoreApplication::applicationPid()
            || ProcessoVivo(processo))
            continue;
        // Looks at the name itself, so that a link or a folder that took it meanwhile is not
        // removed.
        if (EstadoDoNome(Fs(pasta.filePath(nome))).tipo == TipoFicheiro::Regular)
            QFile::remove(pasta.filePath(nome));
    }
}

bool ERelatorioNoDisco(const QString& caminho, const EstadoFicheiro& estado)
{
    if (estado.tamanho == 0)
        return true;
    if (estado.tamanho > static_cast<std::uint64_t>(kMaiorRelatorio))
        return false;
    QFile ficheiro(caminho);
    // A file that can't be opened counts as no report, so it is refused and not replaced.
    return ficheiro.open(QIODevice::ReadOnly) && ERelatorioDestaFerramenta(ficheiro.readAll());
}

// Substituir goes through a temporary file and a rename; NoLugar writes straight to what the path
// opens.
enum class Destino { Substituir, NoLugar };

// Where the bytes would go, or why they may not.
std::variant<Destino, QString> AnalisarDestino(const QString& caminho, const QStringList& bases)
{
    const EstadoFicheiro nome = EstadoDoNome(Fs(caminho));
    const EstadoFicheiro alvo = EstadoDoAlvo(Fs(caminho));
    // Compared before the type is looked at, and by both the name and its target: a link to a
    // listed database is refused here, though other links may be replaced.
    for (const QString& base : bases) {
        const EstadoFicheiro ficheiroBase = EstadoDoAlvo(Fs(base));
        if (ficheiroBase.MesmoFicheiro(nome) || ficheiroBase.MesmoFicheiro(alvo))
            return QString::fromUtf8("é a Base de Dados %1, listada nas definições").arg(TextoVisivel(base));
    }
    switch (nome.tipo) {
    case TipoFicheiro::Ausente:
        return Destino::Substituir;
    case TipoFicheiro::Pasta:
        return QStringLiteral("é uma pasta");
    case TipoFicheiro::Blocos:
        return QStringLiteral("é um dispositivo de blocos");
    case TipoFicheiro::Outro:
        return QString::fromUtf8("não é um ficheiro, um dispositivo de caracteres nem um FIFO");
    case TipoFicheiro::Caracteres:
    case TipoFicheiro::Fifo:
        return Destino::NoLugar;
    // The target matters only when it is a character device or a FIFO. A link to /dev/null is
    // written through; one to a regular file, or to nothing, is itself replaced and its target
    // left alone.
    case TipoFicheiro::Ligacao:
        return alvo.tipo == TipoFicheiro::Caracteres || alvo.tipo == TipoFicheiro::Fifo ? Destino::NoLugar
                                                                                        : Destino::Substituir;
    case TipoFicheiro::Regular:
        break;
    }
    if (!ERelatorioNoDisco(caminho, nome))
        return QString::fromUtf8("já existe e não é um relatório desta ferramenta");
    return Destino::Substituir;
}

QString MotivoSistema(const std::system_error& erro)
{
    return QString::fromLocal8Bit(erro.code().message());
}

} // namespace

bool ERelatorioDestaFerramenta(const QByteArray& conteudo)
{
    if (conteudo.isEmpty())
        return true;
    // The page names the tool in its head, before any outside text.
    if (conteudo.startsWith("<!DOCTYPE html>"))
        return conteudo.left(1024).contains("<meta name=\"generator\" content=\"atualizar-irs-consola\"/>");
    // Bytes that are not valid JSON give a null document, for which isObject() is false.
    const QJsonDocument documento = QJsonDocument::fromJson(conteudo);
    return documento.isObject()
           && documento.object().value(QStringLiteral("ferramenta")) == QStringLiteral("atualizar-irs-consola");
}

DestinoRelatorio::DestinoRelatorio(const QString& caminho, const QStringList& basesListadas)
    : caminho_(caminho), bases_(basesListadas)
{
    const auto falhou = [this](const QString& motivo) {
        return Erro(QString::fromUtf8("Não foi possível criar o relatório %1: %2").arg(TextoVisivel(caminho_), motivo));
    };
    const auto destino = AnalisarDestino(caminho_, bases_);
    if (const auto* recusa = std::get_if<QString>(&destino))
        throw falhou(*recusa);
    try {
        if (std::get<Destino>(destino) == Destino::NoLugar) {
            ficheiro_.emplace(Fs(caminho_), EscritaFicheiro::Modo::NoLugar);
            return;
        }
        // Beside the path given, not beside what a link there points at.
        const QDir pasta = QFileInfo(caminho_).absoluteDir();
        RemoverAbandonados(pasta);
        const QString temporario = NomeTemporario(pasta);
        ficheiro_.emplace(Fs(temporario), EscritaFicheiro::Modo::Novo);
        // Last, with nothing left to fail: when a constructor throws, its destructor does not run,
        // and the new file would stay behind.
        temporario_ = temporario;
    } catch (const std::system_error& erro) {
        // ENXIO, which POSIX gives when a FIFO is opened for writing without waiting and no
        // process has it open for reading.
        if (erro.code() == std::errc::no_such_device_or_address)
            throw falhou(QString::fromUtf8("nenhum processo está a ler o FIFO"));
        throw falhou(MotivoSistema(erro));
    }
}

DestinoRelatorio::~DestinoRelatorio()
{
    RemoverTemporario();
}

void DestinoRelatorio::RemoverTemporario()
{
    // The file is let go before its name is removed, since Windows may refuse to delete an open
    // file.
    ficheiro_.reset();
    if (!temporario_.isEmpty())
        QFile::remove(temporario_);
    // Makes a second call harmless: after a failed Escrever, the destructor comes here again.
    temporario_.clear();
}

void DestinoRelatorio::Escrever(const QByteArray& bytes)
{
    const auto falhou = [this](const QString& motivo) {
        // Each failure below passes here, so the temporary file is gone before the error reaches
        // the caller.
        RemoverTemporario();
        return Erro(
            QString::fromUtf8("Não foi possível escrever o relatório %1: %2").arg(TextoVisivel(caminho_), motivo));
    };
    // Empty after a first write, whether it succeeded or failed. A finished report is not touched
    // by this error, as temporario_ was cleared after the rename.
    if (!ficheiro_)
        throw falhou(QString::fromUtf8("já foi escrito"));
    try {
        ficheiro_->Escrever(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        // Closed inside the try and ahead of the rename, so that an error raised on closing stops
        // an incomplete file from becoming the report.
        ficheiro_->Fechar();
        ficheiro_.reset();
    } catch (const std::system_error& erro) {
        throw falhou(MotivoSistema(erro));
    }
    if (temporario_.isEmpty())
        return;
    // What came to the path during the run is kept as well.
    const auto destino = AnalisarDestino(caminho_, bases_);
    if (const auto* recusa = std::get_if<QString>(&destino))
        throw falhou(*recusa);
    // The bytes are in a temporary file by now, and the rename would put a regular file in the
    // place of the device or FIFO.
    if (std::get<Destino>(destino) == Destino::NoLugar)
        throw falhou(QString::fromUtf8("passou a ser um dispositivo ou um FIFO"));
    // rename(2) and MoveFileEx replace the name itself, a link included.
    std::error_code erro;
    std::filesystem::rename(Fs(temporario_), Fs(caminho_), erro);
    if (erro)
        throw falhou(QString::fromLocal8Bit(erro.message()));
    // The file has become the report: with the name forgotten, the destructor removes nothing.
    temporario_.clear();
}
