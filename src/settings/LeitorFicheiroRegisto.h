#pragma once

#include "settings/ConteudoRegisto.h"

#include <QByteArray>
#include <QString>

// Reads a file in the format the Windows registry editor exports ("Windows
// Registry Editor Version 5.00" or "REGEDIT4") as an import would leave the
// root `raiz` (e.g. "HKEY_LOCAL_MACHINE"); sections of other roots are read
// and dropped. Raises FormatoInvalido with the line of the first fault.
ConteudoRegisto LerFicheiroRegisto(const QByteArray& bytes, const QString& raiz);
