#pragma once

#include <QString>
#include <QStringList>
#include <utility>

// Where the tool's own settings file, atualizar-irs.ini, is looked for; the
// first that exists is the one read. Each front end builds it once and hands
// it to what reads the file.
class DefinicoesFerramenta {
public:
    // Beside the program (once the application object exists) and then in
    // each folder of PastasSistemaDefinicoesFerramenta().
    static DefinicoesFerramenta DaInstalacao();
    // That file only (the tests).
    static DefinicoesFerramenta DoFicheiro(const QString& caminho);

    // The files looked for, in order.
    const QStringList& Locais() const { return locais_; }

    // "seccao/nome" of the first file found; empty text when no file exists
    // or it has no such value. A file that exists but cannot be read or
    // parsed raises Erro, since falling back to another file would hide it.
    QString Valor(const QString& chave) const;

private:
    explicit DefinicoesFerramenta(QStringList locais) : locais_(std::move(locais)) {}

    QStringList locais_;
};

// The platform's machine-wide folders for the file.
QStringList PastasSistemaDefinicoesFerramenta();
