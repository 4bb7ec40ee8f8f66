#pragma once

#include "platform/ChaveRegistoWindows.h"
#include "settings/Registo.h"

// The store on Windows: the registry itself.
class RegistoWindows : public Registo {
public:
    void FecharChave() override;

protected:
    ResultadoSonda SondarDaRaiz(RaizRegisto raiz, const QString& caminho) override;
    bool AbrirChaveDaRaiz(RaizRegisto raiz, const QString& caminho) override;
    ValorRegisto LerValor(const QString& nome) override;

private:
    ChaveRegistoWindows aberta_;
};
