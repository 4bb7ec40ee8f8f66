#pragma once

#include "update/ResultadoBase.h"
#include "update/VerificacaoBaseDados.h"

#include <QJsonObject>
#include <QString>

// The pre-flight's verdict for one database: seria atualizada, já
// instalada or falharia.
ResultadoBase ResultadoVerificacao(const VerificacaoBaseDados& verificacao, bool sobrepor);

// The pre-flight's line for one database, and its summary.
QString TextoVerificacao(const QString& caminho, const VerificacaoBaseDados& verificacao, const QString& idTabela,
                         bool sobrepor);
QString TextoLigacaoFalhada(const QString& caminho, const QString& erro);
QString TextoResumoVerificacao(qsizetype atualizariam, qsizetype jaInstaladas, qsizetype total, const QString& idTabela);

// The same, for the report.
QJsonObject JsonVerificacao(const VerificacaoBaseDados& verificacao, const QString& idTabela);
QJsonObject JsonLigacaoFalhada(const QString& erro);
