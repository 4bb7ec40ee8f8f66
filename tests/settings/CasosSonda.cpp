#include "CasosSonda.h"

QString Texto(Mensagem mensagem, const QString& ficheiroMaquina, const QString& ficheiroUtilizador)
{
    const QString negado = QStringLiteral(
        "Erro ao ler valores do registry [%1\\Software\\NTQ]: Acesso negado.\r\n\r\n"
        "Contacte o administrador do sistema para atribuir as permissões necessárias.");
    const QString invalido = QStringLiteral("Erro ao ler valores do registry [%1]: formato inválido na linha 4.");
    const QString semChave = QStringLiteral("Chave do Registry [%1\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados] não foi encontrada");
    switch (mensagem) {
    case Mensagem::Nenhuma:
        return {};
    case Mensagem::HKLMNegado:
        return negado.arg("HKLM");
    case Mensagem::HKCUNegado:
        return negado.arg("HKCU");
    case Mensagem::MaquinaInvalida:
        return invalido.arg(ficheiroMaquina);
    case Mensagem::UtilizadorInvalido:
        return invalido.arg(ficheiroUtilizador);
    case Mensagem::SemChaveHKLM:
        return semChave.arg("HKEY_LOCAL_MACHINE");
    case Mensagem::SemChaveHKCU:
        return semChave.arg("HKEY_CURRENT_USER");
    }
    return {};
}

void PrintTo(const CasoSonda& caso, std::ostream* saida)
{
    *saida << caso.nome;
}
