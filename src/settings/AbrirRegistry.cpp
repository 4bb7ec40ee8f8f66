#include "settings/ChavesProduto.h"
#include "settings/Definicoes.h"
#include "shell/Erro.h"
#include "settings/Registo.h"
#include "shell/RunLog.h"

bool UsaHKCU = true;

namespace {

[[noreturn]] void RegistarERecusar(LinhasDeLog& log, const QString& mensagem)
{
    EscreverLog(log, mensagem);
    throw Erro(mensagem);
}

QString MensagemAcessoNegado(const QString& raiz)
{
    return QStringLiteral("Erro ao ler valores do registry [%1\\Software\\NTQ]: Acesso negado.\r\n\r\n"
                          "Contacte o administrador do sistema para atribuir as permissões necessárias.")
        .arg(raiz);
}

// A settings file that cannot be read is reported as a refusal is.
ResultadoSonda SondarFabricante(Registo& registo, RaizRegisto raiz, LinhasDeLog& log)
{
    try {
        return registo.Sondar(raiz, kChaveFabricante);
    } catch (const Erro& erro) {
        RegistarERecusar(log, erro.mensagem());
    }
}

} // namespace

std::unique_ptr<Registo> AbrirRegistry(LinhasDeLog& log)
{
    UsaHKCU = true;
    std::unique_ptr<Registo> registo = CriarRegisto();
    switch (SondarFabricante(*registo, RaizRegisto::MaquinaLocal, log)) {
    case ResultadoSonda::AcessoNegado:
        RegistarERecusar(log, MensagemAcessoNegado(QStringLiteral("HKLM")));
    case ResultadoSonda::Aberta:
        UsaHKCU = false;
        break;
    case ResultadoSonda::Falhou:
        if (SondarFabricante(*registo, RaizRegisto::UtilizadorAtual, log) == ResultadoSonda::AcessoNegado)
            RegistarERecusar(log, MensagemAcessoNegado(QStringLiteral("HKCU")));
        break;
    }
    registo->DefinirRaiz(UsaHKCU ? RaizRegisto::UtilizadorAtual : RaizRegisto::MaquinaLocal);
    return registo;
}
