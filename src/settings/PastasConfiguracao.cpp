#include "settings/PastasConfiguracao.h"

#include <QDir>
#include <QStringList>

// Relative entries are invalid for XDG and skipped, so that the current
// folder never decides where settings come from.
QString PastaConfiguracaoMaquina()
{
    const QStringList pastas = qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts);
    for (const QString& pasta : pastas) {
        if (QDir::isAbsolutePath(pasta))
            return pasta;
    }
    return QStringLiteral("/etc/xdg");
}

QString PastaConfiguracaoUtilizador()
{
    const QString pasta = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!pasta.isEmpty() && QDir::isAbsolutePath(pasta))
        return pasta;
    return QDir::homePath() + QStringLiteral("/.config");
}
