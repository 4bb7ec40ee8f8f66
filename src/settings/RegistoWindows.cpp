#include "settings/RegistoWindows.h"

#include "platform/ApagarMemoria.h"
#include "shell/Erro.h"

namespace {

RaizWindows ParaWindows(RaizRegisto raiz)
{
    return raiz == RaizRegisto::MaquinaLocal ? RaizWindows::MaquinaLocal : RaizWindows::UtilizadorAtual;
}

} // namespace

ResultadoSonda RegistoWindows::SondarDaRaiz(RaizRegisto raiz, const QString& caminho)
{
    ChaveRegistoWindows sonda;
    switch (sonda.Abrir(ParaWindows(raiz), caminho.toStdWString())) {
    case AberturaChave::Aberta:
        return ResultadoSonda::Aberta;
    case AberturaChave::AcessoNegado:
        return ResultadoSonda::AcessoNegado;
    case AberturaChave::Falhou:
        break;
    }
    return ResultadoSonda::Falhou;
}

bool RegistoWindows::AbrirChaveDaRaiz(RaizRegisto raiz, const QString& caminho)
{
    return aberta_.Abrir(ParaWindows(raiz), caminho.toStdWString()) == AberturaChave::Aberta;
}

ValorRegisto RegistoWindows::LerValor(const QString& nome)
{
    LeituraValor leitura = aberta_.LerTexto(nome.toStdWString());
    switch (leitura.estado) {
    case LeituraValor::Estado::Texto: {
        // A value may be the password (FBP): the system's form of it is cleared once copied.
        ValorRegisto valor{ValorRegisto::Tipo::Texto, QString::fromStdWString(leitura.texto)};
        ApagarMemoria(leitura.texto.data(), leitura.texto.size() * sizeof(wchar_t));
        return valor;
    }
    case LeituraValor::Estado::OutroTipo:
        return {ValorRegisto::Tipo::OutroTipo, {}};
    case LeituraValor::Estado::Falhou:
        throw Erro(QStringLiteral("Erro ao ler o valor '%1' do registry (erro %2).").arg(nome).arg(leitura.codigoErro));
    case LeituraValor::Estado::Ausente:
        break;
    }
    return {};
}

void RegistoWindows::FecharChave()
{
    aberta_.Fechar();
}
