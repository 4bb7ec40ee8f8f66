#include "Auxiliares.h"
#include "db/LigarBaseDados.h"
#include "db/ObterEntidade.h"
#include "shell/Windows1252.h"

namespace {

QString Entidade(const BasePayroll& base)
{
    Ligacao ligacao;
    base.Configurar(ligacao);
    LigarBaseDados(ligacao, base.Caminho());
    Consulta qryGeral(ligacao, ligacao.TransacaoPadrao());
    const QString nome = ObterEntidade(qryGeral);
    EXPECT_FALSE(qryGeral.Aberta());
    EXPECT_EQ(qryGeral.SQL(), QStringLiteral("SELECT FIRST 1 NM_EMPRESA_EMP FROM U_EMPRESA"));
    return nome;
}

} // namespace

TEST(ObterEntidade, LeONomeDaEmpresa)
{
    EXPECT_EQ(Entidade(BasePayroll()), QStringLiteral("Empresa de Teste, Lda."));
}

TEST(ObterEntidade, NuloOuSemLinhaDaTextoVazio)
{
    VariantePayroll nulo;
    nulo.empresa = VariantePayroll::Empresa::Nula;
    EXPECT_EQ(Entidade(BasePayroll(nulo)), QString());

    VariantePayroll semLinha;
    semLinha.empresa = VariantePayroll::Empresa::SemLinha;
    EXPECT_EQ(Entidade(BasePayroll(semLinha)), QString());
}

TEST(ObterEntidade, AcentosChegamComoBytesWindows1252)
{
    VariantePayroll variante;
    variante.nomeEmpresa = QStringLiteral("Construções Açores — Serviços, 5 €");
    const BasePayroll base(variante);
    EXPECT_EQ(Entidade(base), variante.nomeEmpresa);
    // Read on the server, not through this layer's conversion: ç is 0xE7,
    // the em dash 0x97, the euro sign 0x80.
    EXPECT_EQ(base.Inteiro(QStringLiteral("SELECT ASCII_VAL(SUBSTRING(NM_EMPRESA_EMP FROM 8 FOR 1)) FROM U_EMPRESA")),
              0xE7);
    EXPECT_EQ(base.Inteiro(QStringLiteral("SELECT POSITION(ASCII_CHAR(151) IN NM_EMPRESA_EMP) FROM U_EMPRESA")), 20);
    EXPECT_EQ(base.Inteiro(QStringLiteral("SELECT ASCII_VAL(RIGHT(NM_EMPRESA_EMP, 1)) FROM U_EMPRESA")), 0x80);
    EXPECT_EQ(base.Bytes(QStringLiteral("SELECT NM_EMPRESA_EMP FROM U_EMPRESA")), ParaWindows1252(variante.nomeEmpresa));
}

TEST(ObterEntidade, TabelaEmFaltaDaErroEFechaAConsulta)
{
    BasePayroll base;
    base.Executar(QStringLiteral("DROP TABLE U_EMPRESA"));
    Ligacao ligacao;
    base.Configurar(ligacao);
    ligacao.Abrir();
    Consulta qryGeral(ligacao, ligacao.TransacaoPadrao());
    EsperarErroBD([&] { ObterEntidade(qryGeral); }, QStringLiteral("U_EMPRESA"));
    EXPECT_FALSE(qryGeral.Aberta());
}

TEST(ObterEntidade, SemLigacaoDaErro)
{
    Ligacao ligacao;
    Consulta qryGeral(ligacao, ligacao.TransacaoPadrao());
    EXPECT_THROW(ObterEntidade(qryGeral), Erro);
    EXPECT_FALSE(qryGeral.Aberta());
}
