#pragma once

#include "Registo.h"

#include <QHash>
#include <QString>

// One key of a registry file; value names are kept case-folded.
struct ChaveFicheiro {
    QHash<QString, ValorRegisto> valores;

    const ValorRegisto* Valor(const QString& nome) const;
};

// The keys of one root as a registry file leaves them once imported: a key
// brings its parents into being, and deleting a key deletes its subkeys.
class ConteudoRegisto {
public:
    void CriarChave(const QString& caminho);
    void ApagarChave(const QString& caminho);
    void DefinirValor(const QString& chave, const QString& nome, const ValorRegisto& valor);
    void ApagarValor(const QString& chave, const QString& nome);

    // Null when the key does not exist.
    const ChaveFicheiro* Chave(const QString& caminho) const;

private:
    QHash<QString, ChaveFicheiro> chaves_;
};
