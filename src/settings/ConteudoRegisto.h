#pragma once

#include "settings/Registo.h"

#include <QHash>
#include <QString>

#include <deque>
#include <utility>

// One key of a registry file; value names are kept case-folded.
class ChaveFicheiro {
public:
    const ValorRegisto* Valor(const QString& nome) const;
    void DefinirValor(const QString& nome, const ValorRegisto& valor);
    // A value's text is cleared as it goes, when nothing else shares it.
    void ApagarValor(const QString& nome);

private:
    QHash<QString, ValorRegisto> valores_;
};

// The keys of one root as a registry file leaves them once imported: a key
// brings its parents into being, and deleting a key deletes its subkeys. Each
// key keeps only its own name, so a deep path costs what its text does.
class ConteudoRegisto {
public:
    ConteudoRegisto();

    // The key, created with its parents where missing; it stays where it is
    // for the life of the contents.
    ChaveFicheiro& CriarChave(const QString& caminho);
    void ApagarChave(const QString& caminho);

    // Null when the key does not exist. The root always does.
    const ChaveFicheiro* Chave(const QString& caminho) const;
    ChaveFicheiro* Chave(const QString& caminho);

private:
    using Indice = qsizetype;

    // Null when `nome` is not a subkey of `pai`.
    const Indice* Subchave(Indice pai, const QString& nome) const;

    // A deleted key is unlinked from its parent: what lay below it can no
    // longer be reached, and a key of the same path made later is a new one.
    std::deque<ChaveFicheiro> chaves_;
    QHash<std::pair<Indice, QString>, Indice> subchaves_;
};
