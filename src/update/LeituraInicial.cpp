#include "update/LeituraInicial.h"

#include "update/ContagensVerificacao.h"
#include "db/Consulta.h"
#include "shell/Interrupcao.h"
#include "db/ObterEntidade.h"

namespace {

// ObterEntidade's row and the two counts, from a table that always has one
// row: U_EMPRESA without a row still answers the checks. The server's
// version comes with them, at no round trip of its own.
LeituraInicial LerNumaInstrucao(Consulta& qryGeral, const QString& idTabela)
{
    qryGeral.DefinirSQL(QStringLiteral("SELECT (SELECT FIRST 1 NM_EMPRESA_EMP FROM U_EMPRESA), "
                                       "(SELECT COUNT(*) FROM NTQ$MODULE WHERE DS_MODULE = 'V'), "
                                       "(SELECT COUNT(*) FROM V_IRS2 WHERE ID_TBLIRS2_IRS = %1), "
                                       "(SELECT COUNT(*) FROM V_IRS2_EX WHERE ID_TBLIRS2_IRS = %1), "
                                       "RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') "
                                       "FROM RDB$DATABASE")
                            .arg(idTabela));
    const FecharAoSair fechar(qryGeral);
    qryGeral.AbrirLinhaImediata({Consulta::Tipo::Texto, Consulta::Tipo::Inteiro, Consulta::Tipo::Inteiro,
                                 Consulta::Tipo::Inteiro, Consulta::Tipo::TextoCurto});
    std::optional<QString> versao = qryGeral.TextoOuNulo(4);
    if (versao && versao->isEmpty())
        versao.reset();
    return {qryGeral.Texto(0), qryGeral.Inteiro(1) > 0, qryGeral.Inteiro(2) > 0, qryGeral.Inteiro(3),
            std::move(versao)};
}

} // namespace

LeituraInicial LerInicio(Consulta& qryGeral, const QString& idTabela, const AoLerEntidade& aoLerEntidade,
                         const PedidoInterrupcao* paragem)
{
    LeituraInicial leitura;
    try {
        leitura = LerNumaInstrucao(qryGeral, idTabela);
    } catch (const std::exception&) {
        if (InterrupcaoPedida(paragem))
            throw;
        leitura.entidade = ObterEntidade(qryGeral);
        if (aoLerEntidade)
            aoLerEntidade(leitura.entidade);
        leitura.moduloRegistado = ModuloRegistado(qryGeral);
        leitura.existeTabelaAno = leitura.moduloRegistado && ExisteTabelaAno(qryGeral, idTabela);
        if (leitura.moduloRegistado)
            leitura.escaloesConjunto = ContarEscaloesConjunto(qryGeral, idTabela);
        return leitura;
    }
    if (aoLerEntidade)
        aoLerEntidade(leitura.entidade);
    return leitura;
}
