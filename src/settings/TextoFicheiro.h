#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// The text of a settings file: UTF-16LE after its byte-order mark (what the
// registry editor and Notepad write), otherwise UTF-8 when the bytes are valid
// UTF-8, else Windows-1252 where `windows1252` allows it. A file that breaks
// the encoding it claims (UTF-16LE or a UTF-8 byte-order mark), or that is
// not UTF-8 where Windows-1252 is not allowed, raises FormatoInvalido at the
// line of the fault.
QString TextoDeFicheiro(const QByteArray& bytes, bool windows1252);

// Each pair of bytes one UTF-16 code unit, low byte first, unchecked; an odd
// last byte is no unit.
QString DeUtf16LE(QByteArrayView bytes);

// CR LF, LF and CR each end a line; a last line end adds no empty line. Line
// n is element n - 1.
std::vector<QStringView> DividirLinhas(QStringView texto);

// 1 + the line ends before `fim`.
int LinhaEm(QStringView texto, qsizetype fim);
