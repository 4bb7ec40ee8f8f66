#pragma once

#include <QByteArray>
#include <QString>

// The withholding-tables script, loaded from the program's resource of type
// "TEXT" by name ("script_sql", matched without regard to case), byte for
// byte. Raises Erro when the resource can't be read.
QByteArray CarregarRecursoTexto(const QString& nome);

// The text of the table-listing procedure, as Unicode; one statement.
QString TextoProcedimentoV_IRS2_DO_SEL();
