#pragma once

#include "ProcessoConsola.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The console copied beside an atualizar-irs.ini of the test's own, with
// this [Consola] section.
struct ConsolaComDefinicoes {
    explicit ConsolaComDefinicoes(const QByteArray& seccaoConsola);

    SaidaConsola Correr(const QStringList& argumentos) const;

    QTemporaryDir pasta;
    const QString programa = pasta.filePath(QStringLiteral("atualizar-irs-consola"));
};
