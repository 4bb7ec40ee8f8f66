#include "ui/FonteJanela.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>
#include <mutex>

namespace {

const char* const kFamilia = "Tahoma";
constexpr int kPontos = 8;
// Debian's fonts-wine puts it where fontconfig does not look.
const char* const kFicheiroWine = "/usr/share/wine/fonts/tahoma.ttf";

bool TahomaInstalada()
{
    return QFontDatabase::families().contains(QString::fromLatin1(kFamilia), Qt::CaseInsensitive);
}

void RegistarTahoma()
{
    static std::once_flag umaVez;
    std::call_once(umaVez, [] {
        const QString ficheiro = QString::fromLatin1(kFicheiroWine);
        if (!TahomaInstalada() && QFile::exists(ficheiro))
            QFontDatabase::addApplicationFont(ficheiro);
    });
}

} // namespace

QFont FonteJanela()
{
    RegistarTahoma();
    QFont fonte(QString::fromLatin1(kFamilia), kPontos);
    fonte.setStyleHint(QFont::SansSerif);
    return fonte;
}
