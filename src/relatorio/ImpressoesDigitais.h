#pragma once

#include <QString>

// The SHA-256, in hex, of what a run writes: the set's script as built in,
// and the procedure's text as the database receives it (Windows-1252).
QString Sha256Script();
QString Sha256Procedimento();
