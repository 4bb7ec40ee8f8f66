#pragma once

#include <QString>
#include <QStringList>

// The designations that the listing procedure gives each table: ten for the
// sets of 2023, seven for all others.
inline const QStringList kDesignacoesDez = {
    QStringLiteral("Tabela I (Não casado ou casado dois titulares, sem dependentes)"),
    QStringLiteral("Tabela II (Não casado, com um ou mais dependentes)"),
    QStringLiteral("Tabela III (Casado dois titulares, com um ou mais dependentes)"),
    QStringLiteral("Tabela IV (Casado único titular, sem dependentes)"),
    QStringLiteral("Tabela V (Casado único titular, com 1 ou mais dependentes)"),
    QStringLiteral("Tabela VI (Não casado ou casado dois titulares, sem dependentes - Deficiente)"),
    QStringLiteral("Tabela VII (Não casado, com um ou mais dependentes - Deficiente)"),
    QStringLiteral("Tabela VIII (Casado dois titulares, com um ou mais dependentes - Deficiente)"),
    QStringLiteral("Tabela IX (Casado único titular, sem dependentes - Deficiente)"),
    QStringLiteral("Tabela X (Casado único titular, com um ou mais dependentes - Deficiente)"),
};
inline const QStringList kDesignacoesSete = {
    QStringLiteral("Tabela I (Não casado sem dependentes ou casado dois titulares)"),
    QStringLiteral("Tabela II (Não casado com um ou mais dependentes)"),
    QStringLiteral("Tabela III (Casado único titular)"),
    QStringLiteral("Tabela IV (Não casado ou casado dois titulares sem dependentes — Deficiente)"),
    QStringLiteral("Tabela V (Não casado, com um ou mais dependentes — Deficiente)"),
    QStringLiteral("Tabela VI (Casado dois titulares, com um ou mais dependentes — Deficiente)"),
    QStringLiteral("Tabela VII (Casado único titular — Deficiente)"),
};
