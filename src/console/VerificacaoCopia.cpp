/*
 * Words the pre-flight's answers about backups without taking one. One function joins a database's
 * expected file name, built with the present time, to its size. The other tests the folder in
 * steps, first that it is a folder, then that it takes a new file, then its room, and the first
 * step that fails ends the text.
 */
#include "console/VerificacaoCopia.h"

#include "db/NomeCopia.h"
#include "shell/TextoVisivel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace {

// Divides as floating point, so a fraction survives: 1572864 bytes give "1.5".
QString Mb(qint64 bytes)
{
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1);
}

} // namespace

QString TextoCopiaPrevista(const QString& pasta, const QString& caminho, std::optional<qint64> bytes)
{
    const QString ficheiro =
        QDir::toNativeSeparators(QDir(pasta).filePath(NomeFicheiroCopia(caminho, QDateTime::currentDateTime())));
    // Path and size go into a single arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    return bytes ? QString::fromUtf8("A cópia de segurança iria para %1 (a base de dados ocupa %2 MB).")
                       .arg(TextoVisivel(ficheiro), Mb(*bytes))
                 : QString::fromUtf8("A cópia de segurança iria para %1 (o tamanho da base de dados não foi lido).")
                       .arg(TextoVisivel(ficheiro));
}

QString TextoPastaCopias(const QString& pasta, qint64 necessarios)
{
    const QString inicio =
        QString::fromUtf8("Pasta das cópias de segurança %1: ").arg(TextoVisivel(QDir::toNativeSeparators(pasta)));
    if (!QFileInfo(pasta).isDir())
        return inicio + QString::fromUtf8("não existe ou não é uma pasta; as cópias falhariam e nada seria alterado.");
    // Made and removed at once: only a new file says the folder takes one.
    QTemporaryFile ensaio(QDir(pasta).filePath(QStringLiteral(".atualizar-irs-XXXXXX")));
    if (!ensaio.open())
        return inicio
               + QString::fromUtf8(
                     "não é possível criar ficheiros nela (%1); as cópias falhariam e nada seria alterado.")
                     .arg(TextoVisivel(ensaio.errorString()));
    ensaio.close();
    const qint64 livres = QStorageInfo(pasta).bytesAvailable();
    const QString texto =
        inicio
        + QString::fromUtf8("aceita ficheiros novos; tem %1 MB livres, e as bases de dados ocupam %2 MB")
              .arg(Mb(livres), Mb(necessarios));
    // Equal amounts count as enough; only less room than needed brings the warning.
    return texto
           + (livres < necessarios ? QString::fromUtf8(": o espaço pode não chegar para as cópias.")
                                   : QStringLiteral("."));
}
