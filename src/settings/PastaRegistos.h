#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class DefinicoesFerramenta;
class LinhasDeLog;

// The folder of "Execucao/Registo" in atualizar-irs.ini, each %NOME% in it
// replaced by that environment variable; empty when the file or the value
// is missing. Raises Erro for a variable that is not set.
QString PastaRegistos(const DefinicoesFerramenta& definicoes);

// Each run's log, its lines as shown, to a new file of that folder when it
// is set. A failure (the settings, the folder, the file) is one line added
// to `log`, and stops nothing.
void GuardarNaPastaRegistos(const DefinicoesFerramenta& definicoes, const QStringList& linhas, LinhasDeLog& log,
                            const QDateTime& quando = QDateTime::currentDateTime());
