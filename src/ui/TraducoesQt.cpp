#include "ui/TraducoesQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt 6 keeps the widgets' texts in qtbase. Debian's qt_pt_PT is Qt 4's
// whole-toolkit file: most of its contexts no longer exist and it spells
// "Seleccionar", so it is not used.
const char* const kFicheiros[] = {"qtbase_pt_PT", "qtbase_pt", "qtbase_pt_BR"};

QString Procurar(const QStringList& pastas, const QString& nome)
{
    for (const QString& pasta : pastas) {
        const QString caminho = QDir(pasta).filePath(nome + QStringLiteral(".qm"));
        if (QFileInfo(caminho).isFile())
            return caminho;
    }
    return {};
}

} // namespace

QStringList TraducoesQt::PastasPadrao()
{
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

TraducoesQt::TraducoesQt(const QStringList& pastas)
{
    for (const char* nome : kFicheiros) {
        const QString caminho = Procurar(pastas, QString::fromLatin1(nome));
        if (caminho.isEmpty())
            continue;
        auto tradutor = std::make_unique<QTranslator>();
        if (tradutor->load(caminho) && QCoreApplication::installTranslator(tradutor.get())) {
            tradutor_ = std::move(tradutor);
            ficheiro_ = caminho;
            return;
        }
    }
}

TraducoesQt::~TraducoesQt()
{
    if (tradutor_)
        QCoreApplication::removeTranslator(tradutor_.get());
}
