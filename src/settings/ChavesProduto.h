#pragma once

#include <QString>

// Where the payroll product keeps its settings, under either root.
inline const QString kChaveFabricante = QStringLiteral("Software\\NTQ");
// Begins with the separator: always taken from the root.
inline const QString kChaveBaseDados = QStringLiteral("\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados");

// The product's storage format for the "FBP" value.
inline const QByteArray kChaveBaralhar = QByteArrayLiteral("KWZ");
