#pragma once

#include "update/VerificacaoBaseDados.h"

#include <QJsonObject>
#include <QString>

// The pre-flight's verdict for one database, as the report's resultado:
// "seria_atualizada", "ja_instalada" or "falharia".
QString ResultadoVerificacao(const VerificacaoBaseDados& verificacao, bool sobrepor);

// The pre-flight's line for one database, and its summary.
QString TextoVerificacao(const QString& caminho, const VerificacaoBaseDados& verificacao, const QString& idTabela,
                         bool sobrepor);
QString TextoLigacaoFalhada(const QString& caminho, const QString& erro);
QString TextoResumoVerificacao(qsizetype atualizariam, qsizetype jaInstaladas, qsizetype total, const QString& idTabela);

// The same, for the report.
QJsonObject JsonVerificacao(const VerificacaoBaseDados& verificacao, const QString& idTabela);
QJsonObject JsonLigacaoFalhada(const QString& erro);
