#pragma once

#include "platform/VersaoCliente.h"

#include <QByteArray>
#include <QString>
#include <optional>

// How the client takes a file name: from 2.5 on, in UTF-8 and marked with
// isc_dpb_utf8_filename (as Windows-1252, an accented Linux path fails with
// "Cannot transliterate character between character sets"); older clients
// know no such mark and take the ANSI code page of the sites' Windows. A
// client whose version can't be read counts as 2.5 when it has fb_sqlstate,
// which came with it.
bool NomesFicheiroUtf8(const std::optional<VersaoFicheiro>& versao, bool temFbSqlstate);

// The database string's bytes for such a client.
QByteArray BytesNomeFicheiro(const QString& nome, bool utf8);
// The mark in the attachment's parameter block.
void MarcarNomeFicheiroUtf8(QByteArray& bloco);
