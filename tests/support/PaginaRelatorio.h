#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// One database's row of the report's page.
struct LinhaPagina {
    QHash<QString, QString>
        celulas;        // each cell's text, by its class: numero, empresa, caminho, resultado, motivo, duracao
    QString resultado;  // the row's data-resultado
    QStringList linhas; // its folded log lines
    QString pormenores; // every text under its fold
};

// The report's page as an XML parser reads it.
struct PaginaRelatorio {
    QString erro;          // the parser's, empty when the page is well-formed
    QStringList proibidos; // elements, attributes or style rules that could run code or fetch a file
    QString titulo;
    QString texto;                 // every text of the body, in order
    QHash<QString, QString> dados; // the heading's facts, by name
    QHash<QString, int> resumo;    // the counts, by data-resultado
    QString erroGeral;
    QStringList linhasGerais;
    QList<LinhaPagina> bases;
};

PaginaRelatorio LerPaginaRelatorio(const QByteArray& html);

QStringList Textos(const QJsonValue& valor);
