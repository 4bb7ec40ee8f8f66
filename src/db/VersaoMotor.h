#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// The engine's version as ENGINE_VERSION gives it ("3.0.11"), from the value
// of isc_info_firebird_version in a reply of isc_database_info: a count, then
// each text with its length in one byte, the first the engine's own
// ("LI-V3.0.11.33637 Firebird 3.0"; a server's remote layers follow it).
// Nothing for a value cut short or a first text of another form.
std::optional<QString> VersaoDoMotor(QByteArrayView valor);
