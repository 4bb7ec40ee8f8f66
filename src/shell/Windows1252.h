#pragma once

#include <QByteArray>
#include <QString>

// The one codec between the program's texts and the bytes that cross the
// database connection and the settings files. A character that Windows-1252
// cannot hold becomes '?', as the system's ANSI conversion does.
QByteArray ParaWindows1252(const QString& texto);
QString DeWindows1252(const QByteArray& bytes);
