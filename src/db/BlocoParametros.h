#pragma once

#include "ParametrosLigacao.h"

#include <QByteArray>

// The attachment's parameter block: user, password (its bytes as they
// are), role, the connection character set and the SQL dialect.
QByteArray BlocoParametrosLigacao(const ParametrosLigacao& parametros, const QString& characterSet, int dialecto);

// trnIRS's parameter block: read-write, read committed with record
// versions, no wait.
QByteArray BlocoParametrosTransacao();
