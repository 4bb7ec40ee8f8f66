#pragma once

#include <QDateTime>
#include <QString>

// The backup file's name for a database: its file's name without the
// extension, the time and ".fbk" ("empresa-20270103-221530.fbk"); from the
// second on, "-2", "-3"... before the extension, for two databases of one
// file name backed up in the same second. Only the last part of the path
// counts, in any of the client's forms ("host:/x/a.fdb", "C:\x\a.fdb"), and
// what a file name on Windows may not hold becomes "_": the name stays in
// the folder it is given.
QString NomeFicheiroCopia(const QString& baseDados, const QDateTime& quando, int ordem = 1);
