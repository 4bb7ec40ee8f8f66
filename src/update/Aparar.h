#pragma once

#include <QString>
#include <QStringView>

// The text without the characters below code 33 at both ends; unlike
// QString::trimmed, control characters go too and Unicode blanks stay.
QString Aparar(QStringView texto);
