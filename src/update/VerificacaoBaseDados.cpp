#include "VerificacaoBaseDados.h"

#include "AtualizarBaseDados.h"
#include "Consulta.h"
#include "Erro.h"
#include "Ligacao.h"
#include "ObterEntidade.h"
#include "Payload.h"
#include "Transacao.h"

namespace {

template <typename Verificacao>
VerificacaoBaseDados::Resposta Responder(Verificacao verificacao)
{
    VerificacaoBaseDados::Resposta resposta;
    try {
        resposta.sim = verificacao();
    } catch (const std::exception& erro) {
        resposta.erro = MensagemDe(erro);
    }
    return resposta;
}

} // namespace

bool VerificacaoBaseDados::Atualizaria() const
{
    return entidade && estrutura.sim && modulo.sim && instalacao
        && (instalacao->situacao == SituacaoConjunto::Ausente || instalacao->situacao == SituacaoConjunto::Incompleto);
}

VerificacaoBaseDados VerificarBaseDados(Ligacao& ligacao, const QString& idTabela, const QStringList& linhasScript)
{
    OpcoesTransacao soLeitura;
    soLeitura.soLeitura = true;
    Transacao leitura(ligacao, soLeitura);
    Consulta consulta(ligacao, leitura);
    VerificacaoBaseDados v;
    try {
        v.entidade = ObterEntidade(consulta);
    } catch (const std::exception& erro) {
        v.erroEntidade = MensagemDe(erro);
    }
    v.estrutura = Responder([&] { return ExisteTabelaIRS2(consulta); });
    v.modulo = Responder([&] { return ModuloRegistado(consulta); });
    if (v.estrutura.sim) {
        try {
            v.instalacao = LerEstadoInstalacao(consulta, idTabela, linhasScript, TextoProcedimentoV_IRS2_DO_SEL());
        } catch (const std::exception& erro) {
            v.erroInstalacao = MensagemDe(erro);
        }
    }
    try {
        v.outrasLigacoes = LerLigacoesConcorrentes(consulta);
    } catch (const std::exception& erro) {
        v.erroLigacoes = MensagemDe(erro);
    }
    consulta.Fechar();
    leitura.Reverter();
    return v;
}
