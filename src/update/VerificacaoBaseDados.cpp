#include "update/VerificacaoBaseDados.h"

#include "update/ContagensVerificacao.h"
#include "db/Consulta.h"
#include "shell/Erro.h"
#include "db/IdentidadeBaseDados.h"
#include "db/Ligacao.h"
#include "db/ObterEntidade.h"
#include "payload/Payload.h"
#include "db/Transacao.h"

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

bool VerificacaoBaseDados::Atualizaria(bool sobrepor) const
{
    if (!entidade || !estrutura.sim || !modulo.sim || !instalacao)
        return false;
    switch (instalacao->situacao) {
    case SituacaoConjunto::Ausente:
        return true;
    case SituacaoConjunto::EscaloesSemCabecalho:
        return false;
    case SituacaoConjunto::Incompleto:
        if (!sobrepor)
            return true;
        break;
    case SituacaoConjunto::Completo:
    case SituacaoConjunto::Diferente:
        if (!sobrepor)
            return false;
        break;
    }
    return !SobreposicaoDeixariaEscaloes();
}

bool VerificacaoBaseDados::SobreposicaoDeixariaEscaloes() const
{
    return instalacao && instalacao->situacao != SituacaoConjunto::Ausente && instalacao->escaloes > 0
           && !instalacao->apagaEmCascata;
}

bool VerificacaoBaseDados::JaInstalada() const
{
    return entidade && estrutura.sim && modulo.sim && instalacao && instalacao->situacao == SituacaoConjunto::Completo;
}

void VerificacaoBaseDados::DepoisDeAtualizadaEm(const QString& caminho)
{
    instalacao = EstadoInstalacao::Instalada();
    erroInstalacao.clear();
    atualizadaAntesEm = caminho;
}

void VerificacaoLista::Prever(const QString& caminho, VerificacaoBaseDados& verificacao)
{
    const QString& identidade = verificacao.identidade;
    if (const auto anterior = atualizadas_.constFind(identidade); anterior != atualizadas_.constEnd()) {
        verificacao.DepoisDeAtualizadaEm(*anterior);
        return;
    }
    // A turn that fails writes nothing: the first that would update is the
    // one that installs the set.
    if (verificacao.Atualizaria(sobrepor_))
        atualizadas_.insert(identidade, caminho);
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
    v.identidade = IdentidadeBaseDados(ligacao).value_or(ligacao.Path());
    v.versaoServidor = ligacao.VersaoServidor();
    consulta.Fechar();
    leitura.Reverter();
    return v;
}
