#pragma once

#include <QByteArray>
#include <QString>

// "Windows Registry Editor Version 5.00", a blank line, then `corpo`, with
// CR LF line ends, as UTF-8.
QByteArray Reg(const QString& corpo);

// As the registry editor writes: UTF-16LE after its byte-order mark.
QByteArray Utf16LE(const QString& texto);
