#pragma once

#include <QString>
#include <QStringList>

// The databases that an earlier run's JSON report (written by --relatorio)
// shows not ending with the set complete: every resultado but "atualizada"
// and "ja_instalada", in the report's order. Raises Erro, with the reason,
// for a file that cannot be read, the HTML page, anything that is not such a
// report, or a report of a set other than `conjunto`.
QStringList BasesARepetir(const QString& ficheiro, const QString& conjunto);
