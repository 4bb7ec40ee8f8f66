#pragma once

#include <QString>
#include <QStringList>

// The tool's own settings file, atualizar-irs.ini, looked for beside the
// program and then in each folder of PastasSistemaDefinicoesFerramenta(); the
// first that exists is the one read. Once a file is named here (the tests do),
// only that file is read; an empty name restores the search.
void DefinirFicheiroDefinicoesFerramenta(const QString& caminho);

// The files looked for, in order.
QStringList LocaisDefinicoesFerramenta();

// The platform's machine-wide folders for the file.
QStringList PastasSistemaDefinicoesFerramenta();

// "seccao/nome" of the first file found; empty text when no file exists or
// it has no such value. A file that exists but cannot be read or parsed
// raises Erro, since falling back to another file would hide it.
QString ValorDefinicaoFerramenta(const QString& chave);
