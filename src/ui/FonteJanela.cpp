#include "ui/FonteJanela.h"

#include <QFontDatabase>
#include <QStringList>
#include <mutex>

namespace {

const char* const kFamilia = "Tahoma";
constexpr int kPontos = 8;
// The program's own (src/ui/CMakeLists.txt).
const char* const kTahomaPropria = ":/fontes/tahoma.ttf";

bool TahomaInstalada()
{
    return QFontDatabase::families().contains(QString::fromLatin1(kFamilia), Qt::CaseInsensitive);
}

void RegistarTahoma()
{
    static std::once_flag umaVez;
    std::call_once(umaVez, [] {
        if (!TahomaInstalada())
            QFontDatabase::addApplicationFont(QString::fromLatin1(kTahomaPropria));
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
