#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The run log's lines as a file: UTF-8, each line ended by CR LF on Windows
// and LF elsewhere, as the system's editors expect.
QByteArray TextoFicheiroRegisto(const QStringList& linhas);

// "atualizar-irs-AAAA-MM-DD-HHMMSS.log", in local time.
QString NomeFicheiroRegisto(const QDateTime& quando);

// Writes the lines to `caminho`, replacing what it held (the operator chose
// it in a dialog that asked). Raises Erro with the system's reason.
void GuardarFicheiroRegisto(const QString& caminho, const QStringList& linhas);
// So too for bytes made otherwise: the run's page.
void GuardarFicheiroRegisto(const QString& caminho, const QByteArray& conteudo);

// Writes the lines to a new file of `pasta` (made when missing), named by
// `quando`; never over an existing file: a second one in the same second
// takes "-2", and so on. Returns its path. Raises Erro.
QString GuardarNovoFicheiroRegisto(const QString& pasta, const QStringList& linhas, const QDateTime& quando);
