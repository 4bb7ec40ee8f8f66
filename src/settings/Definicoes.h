#pragma once

#include "db/ParametrosLigacao.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class DefinicoesFerramenta;
class LinhasDeLog;
class Registo;

// True when the per-user root is read; set by AbrirRegistry.
extern bool UsaHKCU;

// Probes the roots and returns a store on the chosen one, with no key open.
// Refused access (and, without a registry, an unreadable file) is logged
// and raised.
std::unique_ptr<Registo> AbrirRegistry(LinhasDeLog& log);

QString LerCaminhoBD(Registo& registo);
// The database list: "Caminho" split at each ';', empty items dropped.
QStringList LerBasesDados(Registo& registo);
// A missing product key is logged and raised. The password's fallback and
// the time limit come from the tool's settings.
void ConfigurarLigacao(ParametrosLigacao& ligacao, Registo& registo, const DefinicoesFerramenta& definicoes,
                       LinhasDeLog& log);

// Repeating-key exclusive or, on Windows-1252 bytes.
QByteArray DecodificarPassword(const QByteArray& texto, const QByteArray& chave);
Protocolo ProtocoloDeTexto(const QString& texto);

// The tool's own settings, from atualizar-irs.ini (DefinicoesFerramenta.h):
// empty when it holds none; a file that exists but cannot be read raises Erro.
QByteArray PasswordPredefinida(const DefinicoesFerramenta& definicoes);
QString EmailSuporte(const DefinicoesFerramenta& definicoes);
// Seconds a remote connection attempt may take: "Ligacao/TempoLimite", 15
// when absent; a value that is not a whole number from 1 to 3600 raises Erro.
int TempoLimiteLigacao(const DefinicoesFerramenta& definicoes);
// The folder each database is backed up into before its first write:
// "Execucao/CopiaSeguranca"; empty: no backup.
QString PastaCopiaSeguranca(const DefinicoesFerramenta& definicoes);
