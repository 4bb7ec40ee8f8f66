#pragma once

#include <QByteArray>
#include <QString>

// A secret's bytes (the password, its scrambled form, the attachment's
// parameter block) overwritten before they are freed, and the value left
// empty. A copy that shares the data keeps it: each holder clears its own.
void ApagarSegredo(QByteArray& bytes);
void ApagarSegredo(QString& texto);
