#pragma once

#include "payload/Payload.h"

#include <QString>
#include <QStringList>

// The withholding-tables script as the update run hands it to scptIRS: its
// bytes (plain ASCII) as lines.
inline QStringList LinhasScriptIRS()
{
    return QString::fromLatin1(CarregarRecursoTexto(QStringLiteral("script_sql"))).split(QStringLiteral("\r\n"));
}

inline QString TextoScriptIRS()
{
    return LinhasScriptIRS().join(QStringLiteral("\r\n"));
}
