#pragma once

#include <QString>
#include <optional>

// The pre-flight's word on the backups a run would take into `pasta`.
// For one database: where its backup would go and how big the database is
// (`bytes`; nothing when it could not be read).
QString TextoCopiaPrevista(const QString& pasta, const QString& caminho, std::optional<qint64> bytes);
// For the folder, once: whether a new file can be made in it, and its room
// against the databases' `necessarios` bytes.
QString TextoPastaCopias(const QString& pasta, qint64 necessarios);
