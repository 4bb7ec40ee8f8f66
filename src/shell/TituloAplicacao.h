#pragma once

#include <QString>

// The application title that the boxes' captions are built from: until
// start-up sets it, the toolkit's default one, the program file's name.
// It is the program's own value, not Qt's display name, which Qt would
// append to every title the desktop shows (" — Tarvo").
QString TituloAplicacao();
void DefinirTituloAplicacao(const QString& titulo);
