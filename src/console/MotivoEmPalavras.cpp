/*
 * Gives a failure reason as a short Portuguese phrase without a closing full stop, ready to be set
 * inside a longer line.
 */
#include "console/MotivoEmPalavras.h"

QString MotivoEmPalavras(MotivoFalha motivo)
{
    // No default label here: a compiler that warns about enum switches can then name a MotivoFalha
    // value added without a phrase.
    switch (motivo) {
    case MotivoFalha::Ligacao:
        return QString::fromUtf8("não foi possível ligar à Base de Dados");
    case MotivoFalha::Estrutura:
        return QString::fromUtf8("estrutura da Base de Dados não suportada");
    case MotivoFalha::Reservada:
        return QString::fromUtf8("tabelas de IRS reservadas por outra ligação");
    case MotivoFalha::Modulo:
        return QString::fromUtf8("módulo de vencimentos não registado");
    case MotivoFalha::EscaloesOrfaos:
        return QString::fromUtf8("escalões da tabela de IRS sem o seu cabeçalho");
    case MotivoFalha::Diferente:
        // The one phrase that names an option; it has to follow the spelling that LerOpcoes
        // accepts.
        return QString::fromUtf8("tabela de IRS diferente desta; use --sobrepor para a reinstalar");
    case MotivoFalha::CopiaFalhou:
        return QString::fromUtf8("a cópia de segurança falhou");
    case MotivoFalha::ProcedimentoEmUso:
        return QString::fromUtf8("V_IRS2_DO_SEL em uso por outra ligação");
    case MotivoFalha::Script:
        return QString::fromUtf8("uma instrução do script falhou e foi desfeita");
    case MotivoFalha::Erro:
        return QString::fromUtf8("erro do Firebird");
    case MotivoFalha::ServidorSemResposta:
        return QString::fromUtf8("o servidor deixou de responder");
    case MotivoFalha::NaoTentada:
        return QString::fromUtf8("o servidor não respondeu antes nesta execução");
    case MotivoFalha::Desconhecido:
        return QString::fromUtf8("não se sabe se ficou atualizada");
    case MotivoFalha::Interrompida:
        return QString::fromUtf8("interrompida");
    case MotivoFalha::NaoIniciada:
        return QString::fromUtf8("a execução parou antes de a começar");
    }
    // Reached only by a value that no case lists. It shares the words of MotivoFalha::Erro, so the
    // caller gets a phrase even then.
    return QString::fromUtf8("erro do Firebird");
}
