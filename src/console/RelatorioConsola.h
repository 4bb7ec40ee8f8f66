#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

// What the console did with one database, as the report tells it.
struct RegistoBase {
    explicit RegistoBase(QString caminhoBase, QString resultadoBase = {})
        : caminho(std::move(caminhoBase)), resultado(std::move(resultadoBase))
    {
    }

    QString caminho;
    std::optional<QString> entidade;
    // "atualizada", "ja_instalada", "falhou", "ignorada", "seria_atualizada", "falharia"
    QString resultado;
    QStringList linhas; // the log lines of its turn
    qint64 duracaoMs = 0;
    QJsonObject estadoInicial; // empty: the run did not get as far as the set
    QJsonObject verificacao;   // with --verificar
};

struct RegistoExecucao {
    bool verificar = false;
    bool sobrepor = false;
    QString conjunto;
    QDateTime inicio;
    QDateTime fim;
    QList<RegistoBase> bases;
    QStringList linhasGerais; // logged outside every database's turn: settings, the summary
    QString erro;             // what ended the program outside the databases' turns
    QString interrompidaPor;  // the signal's name
    int codigoSaida = 0;
};

QByteArray RelatorioJson(const RegistoExecucao& registo);

// The report's file: a temporary file of its own, made new beside the path
// given from the start and renamed onto that path itself by Concluir, so
// that a reader never finds half a report, and a link planted at the path
// is replaced, never written through. Removed unless renamed.
class FicheiroRelatorio {
public:
    // Creates the temporary file; raises Erro when it can't.
    explicit FicheiroRelatorio(const QString& caminho);
    ~FicheiroRelatorio();
    FicheiroRelatorio(const FicheiroRelatorio&) = delete;
    FicheiroRelatorio& operator=(const FicheiroRelatorio&) = delete;

    // Writes the report and renames the file; raises Erro when it can't.
    void Concluir(const RegistoExecucao& registo);

private:
    QString caminho_;
    QFile temporario_;
    bool concluido_ = false;
};
