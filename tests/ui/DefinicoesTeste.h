#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The product's settings for one test: registry files in a temporary folder
// that XDG_CONFIG_HOME and XDG_CONFIG_DIRS point at while it lives.
class DefinicoesTeste {
public:
    DefinicoesTeste();
    ~DefinicoesTeste();
    DefinicoesTeste(const DefinicoesTeste&) = delete;
    DefinicoesTeste& operator=(const DefinicoesTeste&) = delete;

    // The per-user registry file, as the registry editor exports it.
    void EscreverUtilizador(const QByteArray& conteudo) const;
    // Settings that list these databases, user SYSDBA, local protocol.
    void ListarBases(const QStringList& caminhos) const;

    static QByteArray FicheiroComBases(const QStringList& caminhos);

private:
    QTemporaryDir pasta_;
    QByteArray anteriorUtilizador_;
    QByteArray anteriorMaquina_;
};
