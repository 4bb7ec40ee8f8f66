#pragma once

#include "VerificacaoBaseDados.h"

#include <QJsonObject>
#include <QString>

// The pre-flight's line for one database, and its summary.
QString TextoVerificacao(const QString& caminho, const VerificacaoBaseDados& verificacao, const QString& idTabela);
QString TextoLigacaoFalhada(const QString& caminho, const QString& erro);
QString TextoResumoVerificacao(qsizetype atualizariam, qsizetype total);

// The same, for the report.
QJsonObject JsonVerificacao(const VerificacaoBaseDados& verificacao, const QString& idTabela);
QJsonObject JsonLigacaoFalhada(const QString& erro);
