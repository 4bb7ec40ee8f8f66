#pragma once

#include "settings/ConteudoRegisto.h"
#include "settings/Registo.h"

#include <optional>

// The store where there is no registry: each root is one registry file, read
// once, when its root is first probed or opened.
class RegistoFicheiros : public Registo {
public:
    RegistoFicheiros(QString ficheiroMaquina, QString ficheiroUtilizador);
    void FecharChave() override;

protected:
    ResultadoSonda SondarDaRaiz(RaizRegisto raiz, const QString& caminho) override;
    bool AbrirChaveDaRaiz(RaizRegisto raiz, const QString& caminho) override;
    ValorRegisto LerValor(const QString& nome) override;
    void EsquecerValor(const QString& nome) override;

private:
    struct Ficheiro {
        QString caminho;
        bool lido = false;
        bool acessoNegado = false;
        std::optional<ConteudoRegisto> conteudo; // none when missing or unreadable
    };

    Ficheiro& Carregado(RaizRegisto raiz);
    // Null when the key does not exist; otherwise it lives as long as the store.
    ChaveFicheiro* Procurar(RaizRegisto raiz, const QString& caminho);

    Ficheiro maquina_;
    Ficheiro utilizador_;
    ChaveFicheiro* aberta_ = nullptr;
};
