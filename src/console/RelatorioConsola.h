#pragma once

#include "update/MotivoFalha.h"
#include "update/ResultadoBase.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the console did with one database, as the report tells it.
struct RegistoBase {
    explicit RegistoBase(QString caminhoBase, std::optional<ResultadoBase> resultadoBase = std::nullopt)
        : caminho(std::move(caminhoBase)), resultado(resultadoBase)
    {
    }

    QString caminho;
    std::optional<QString> entidade;
    std::optional<ResultadoBase> resultado; // none while its turn runs
    QStringList linhas; // the log lines of its turn
    qint64 duracaoMs = 0;
    QJsonObject estadoInicial; // empty: the run did not get as far as the set
    QJsonObject verificacao;   // with --verificar
    QJsonValue copiaSeguranca; // null: none asked, or none reached (CopiaSegurancaConsola.h)
    std::optional<FalhaTurno> falha; // none: it ended complete, or its mode tells no reason
    QString servidor;                // empty: a local database
    std::optional<QString> versaoServidor; // none: its turn did not read it
    QDateTime inicio;                // invalid: its turn never ran
    QDateTime fim;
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
    QString saidaPerdida;     // the first line of the log that could not be written, and why
    int codigoSaida = 0;
    int paralelo = 1; // databases updated at once
    QString cliente;  // the client library's file; empty: none loaded
    QString versaoCliente;
    QStringList origensProduto;  // the product's settings, each root in the order read
    QString definicoesFerramenta; // the atualizar-irs.ini read; empty: none
};

// The report's own format, raised when a field is added; none is ever
// removed or changed (docs/consola.md).
inline constexpr int kVersaoFormatoRelatorio = 3;

// A reason as the report's motivo names it: "modulo", "procedimento_em_uso"…
QString TextoMotivo(MotivoFalha motivo);

QByteArray RelatorioJson(const RegistoExecucao& registo);
