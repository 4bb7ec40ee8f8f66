#include "Auxiliares.h"
#include "db/ValorColuna.h"

#include <cstring>

namespace {

class ConsultaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        base.Configurar(ligacao);
        ligacao.Abrir();
    }
    void Abrir(const QString& sql)
    {
        consulta.DefinirSQL(sql);
        consulta.Abrir();
    }

    BasePayroll base;
    Ligacao ligacao;
    Consulta consulta{ligacao, ligacao.TransacaoPadrao()};
};

} // namespace

TEST_F(ConsultaTeste, AbreNaPrimeiraLinhaEIniciaATransacao)
{
    EXPECT_FALSE(ligacao.TransacaoPadrao().Ativa());
    Abrir(QStringLiteral("SELECT COUNT(*) FROM V_IRS WHERE AA_CIVIL_IRS = 2026"));
    EXPECT_TRUE(consulta.Aberta());
    EXPECT_TRUE(consulta.TemLinha());
    EXPECT_EQ(consulta.Inteiro(0), 2); // COUNT(*) is BIGINT in dialect 3
    EXPECT_EQ(consulta.Texto(0), QStringLiteral("2"));
    EXPECT_TRUE(ligacao.TransacaoPadrao().Ativa());
    EXPECT_FALSE(ligacao.TransacaoPadrao().IniciadaExplicitamente());
    consulta.Fechar();
    EXPECT_FALSE(consulta.Aberta());
    consulta.Fechar(); // closed: nothing
}

TEST_F(ConsultaTeste, PercorreAsLinhas)
{
    Abrir(QStringLiteral("SELECT ID_IRS, AA_CIVIL_IRS, VL_MAXIMO_IRS FROM V_IRS ORDER BY ID_IRS"));
    QStringList lidas;
    for (bool ha = consulta.TemLinha(); ha; ha = consulta.Proxima())
        lidas << consulta.Texto(0) + QLatin1Char('|') + consulta.Texto(1) + QLatin1Char('|') + consulta.Texto(2);
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("1|2025|999999.99"), QStringLiteral("2|2025|999999.99"),
                                  QStringLiteral("3|2026|888888.88"), QStringLiteral("4|2026|888888.88")}));
    EXPECT_FALSE(consulta.TemLinha());
    EXPECT_FALSE(consulta.Proxima());
    EXPECT_EQ(consulta.Texto(0), QString());
}

TEST_F(ConsultaTeste, NuloESemLinhaLemComoVazioEZero)
{
    Abrir(QStringLiteral("SELECT CAST(NULL AS VARCHAR(10)), CAST(NULL AS INTEGER) FROM RDB$DATABASE"));
    EXPECT_TRUE(consulta.TemLinha());
    EXPECT_EQ(consulta.Texto(0), QString());
    EXPECT_EQ(consulta.Texto(1), QString());
    EXPECT_EQ(consulta.Inteiro(1), 0);

    Abrir(QStringLiteral("SELECT NM_EMPRESA_EMP, 1 FROM U_EMPRESA WHERE 1 = 0"));
    EXPECT_TRUE(consulta.Aberta());
    EXPECT_FALSE(consulta.TemLinha());
    EXPECT_EQ(consulta.Texto(0), QString());
    EXPECT_EQ(consulta.Inteiro(1), 0);
}

TEST_F(ConsultaTeste, TextoOuNuloDistingueNuloDeVazio)
{
    Abrir(QStringLiteral("SELECT CAST(NULL AS VARCHAR(10)), '', CAST(NULL AS INTEGER), 0 FROM RDB$DATABASE"));
    EXPECT_EQ(consulta.TextoOuNulo(0), std::nullopt);
    EXPECT_EQ(consulta.TextoOuNulo(1), std::optional<QString>(QString()));
    EXPECT_EQ(consulta.TextoOuNulo(2), std::nullopt);
    EXPECT_EQ(consulta.TextoOuNulo(3), std::optional<QString>(QStringLiteral("0")));
}

TEST_F(ConsultaTeste, TiposLidosComoTexto)
{
    Abrir(QStringLiteral(
        "SELECT CAST(80.79 AS NUMERIC(15,2)), CAST(-0.05 AS NUMERIC(15,2)), CAST(2.3 AS NUMERIC(15,1)), "
        "CAST(-7 AS SMALLINT), CAST(123456789012 AS BIGINT), CAST('ab' AS CHAR(4)), "
        "DATE '2026-02-03', TIMESTAMP '2026-02-03 10:20:30.1234', CAST(0.5 AS DOUBLE PRECISION) "
        "FROM RDB$DATABASE"));
    const QStringList esperado{QStringLiteral("80.79"), QStringLiteral("-0.05"), QStringLiteral("2.3"),
                               QStringLiteral("-7"), QStringLiteral("123456789012"), QStringLiteral("ab  "),
                               QStringLiteral("2026-02-03"), QStringLiteral("2026-02-03 10:20:30.1234"),
                               QStringLiteral("0.5")};
    ASSERT_EQ(consulta.Colunas(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(consulta.Texto(i), esperado[i]) << "column " << i;
    EXPECT_EQ(consulta.Inteiro(3), -7);
    EXPECT_EQ(consulta.Inteiro(4), 123456789012);
}

TEST(TextoDecimal, Escalas)
{
    EXPECT_EQ(TextoDecimal(8079, -2), QStringLiteral("80.79"));
    EXPECT_EQ(TextoDecimal(5, -2), QStringLiteral("0.05"));
    EXPECT_EQ(TextoDecimal(-5, -2), QStringLiteral("-0.05"));
    EXPECT_EQ(TextoDecimal(0, -1), QStringLiteral("0.0"));
    EXPECT_EQ(TextoDecimal(std::numeric_limits<qint64>::min(), -4), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(TextoDecimal(42, 0), QStringLiteral("42"));
}

// What the client reports of a row never reads past the column's buffer.
TEST(ValorColuna, ComprimentosAlemDoBufferFicamNoBuffer)
{
    struct {
        XSQLVAR coluna;
        char depois[1000];
    } memoria{};
    XSQLVAR& coluna = memoria.coluna;
    std::memset(memoria.depois, 'Y', sizeof memoria.depois);

    char dados[2 + 4] = {'\xFF', '\x7F', 'a', 'b', 'c', 'd'};
    coluna.sqltype = SQL_VARYING;
    coluna.sqllen = 4;
    coluna.sqldata = dados;
    EXPECT_EQ(BytesColuna(coluna), QByteArrayLiteral("abcd"));

    coluna.sqltype = SQL_BLOB;
    std::memset(coluna.aliasname, 'X', sizeof coluna.aliasname);
    coluna.aliasname_length = 1000;
    try {
        TextoColuna(coluna);
        ADD_FAILURE() << "a BLOB read as text";
    } catch (const Erro& erro) {
        EXPECT_TRUE(erro.mensagem().contains(QString(sizeof coluna.aliasname, u'X')));
        EXPECT_FALSE(erro.mensagem().contains(u'Y'));
    }
}

TEST_F(ConsultaTeste, LeituraIndevidaFalha)
{
    Abrir(QStringLiteral("SELECT NM_EMPRESA_EMP, CAST(1.5 AS NUMERIC(9,1)) FROM U_EMPRESA"));
    EXPECT_THROW(consulta.Texto(2), Erro);
    EXPECT_THROW(consulta.Texto(-1), Erro);
    EXPECT_THROW(consulta.Inteiro(0), Erro);
    EXPECT_THROW(consulta.Inteiro(1), Erro);
    consulta.Fechar();
    EXPECT_THROW(consulta.Texto(0), Erro);
    EXPECT_THROW(consulta.Proxima(), Erro);
}

TEST_F(ConsultaTeste, FalhaAoAbrirDaErroBDEFicaFechada)
{
    consulta.DefinirSQL(QStringLiteral("SELECT COUNT(*) FROM NAO_EXISTE"));
    EsperarErroBD([&] { consulta.Abrir(); }, QStringLiteral("NAO_EXISTE"));
    EXPECT_FALSE(consulta.Aberta());
    Abrir(QStringLiteral("SELECT COUNT(*) FROM V_IRS"));
    EXPECT_EQ(consulta.Inteiro(0), 4);
}

TEST_F(ConsultaTeste, ErroAoBuscarUmaLinhaDaErroBD)
{
    // The division fails on the second row, at its fetch.
    Abrir(QStringLiteral("SELECT 1 / (ID_IRS - 2) FROM V_IRS ORDER BY ID_IRS"));
    EXPECT_EQ(consulta.Texto(0), QStringLiteral("-1"));
    EsperarErroBD([&] { consulta.Proxima(); });
}

TEST(ConsultaSemLigacao, AbrirFalha)
{
    Ligacao ligacao;
    Consulta consulta(ligacao, ligacao.TransacaoPadrao());
    consulta.DefinirSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    EXPECT_THROW(consulta.Abrir(), Erro);
    EXPECT_FALSE(consulta.Aberta());
}

// The statement went with the attachment; closing the query afterwards must
// not hand the client a handle of another attachment.
TEST_F(ConsultaTeste, FecharDepoisDeLigarDeNovo)
{
    Abrir(QStringLiteral("SELECT ID_IRS FROM V_IRS"));
    ligacao.Fechar();
    ligacao.Abrir();
    Consulta outra(ligacao, ligacao.TransacaoPadrao());
    outra.DefinirSQL(QStringLiteral("SELECT ID_IRS FROM V_IRS ORDER BY ID_IRS"));
    outra.Abrir();
    EXPECT_NO_THROW(consulta.Fechar());
    EXPECT_FALSE(consulta.Aberta());
    EXPECT_TRUE(outra.Proxima());
    EXPECT_EQ(outra.Inteiro(0), 2);
}

// With the attachment killed, closing a query fails; the guard that closes
// it at the end of a scope must not raise that from its destructor.
TEST_F(ConsultaTeste, FecharAoSairEngoleUmFechoQueFalha)
{
    // Through a server the client sends a cursor's close with the next call.
    if (!kMotorEmbutido)
        GTEST_SKIP() << "a close that fails: " << MotivoSemMotorEmbutido;
    const qint64 id = IdLigacao(ligacao);
    Abrir(QStringLiteral("SELECT ID_IRS FROM V_IRS"));
    Consulta outra(ligacao, ligacao.TransacaoPadrao());
    outra.DefinirSQL(QStringLiteral("SELECT ID_IRS FROM V_IRS"));
    outra.Abrir();
    base.Executar(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id));

    EsperarErroBD([&] { outra.Fechar(); });
    EXPECT_FALSE(outra.Aberta());
    EXPECT_NO_THROW({ const FecharAoSair fechar(consulta); });
    EXPECT_FALSE(consulta.Aberta());
}

TEST_F(ConsultaTeste, DepoisDeUmCommitComoInstrucao)
{
    Transacao& t = ligacao.TransacaoPadrao();
    t.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS WHERE AA_CIVIL_IRS = 2025"));
    t.ExecutarImediato(QStringLiteral("COMMIT"));
    Abrir(QStringLiteral("SELECT COUNT(*) FROM V_IRS"));
    EXPECT_EQ(consulta.Inteiro(0), 2);
    EXPECT_TRUE(t.Ativa());
}

// More columns than the prepare describes: the rest come from a describe.
TEST_F(ConsultaTeste, ResultadoLargoLeTodasAsColunas)
{
    QStringList colunas;
    for (int i = 1; i <= 12; ++i)
        colunas << QString::number(i);
    Abrir(QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(colunas.join(QStringLiteral(", "))));
    ASSERT_EQ(consulta.Colunas(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(consulta.Inteiro(i), i + 1);
}

// The opens that bring the row with the execution read as Abrir does, with
// no row reading as empty and 0; their failures are the server's.
TEST_F(ConsultaTeste, AberturasDeUmaLinhaSoLemComoAbrir)
{
    consulta.DefinirSQL(QStringLiteral("SELECT NM_EMPRESA_EMP, CAST(2.5 AS NUMERIC(9,1)) FROM U_EMPRESA"));
    consulta.AbrirLinhaUnica();
    EXPECT_TRUE(consulta.TemLinha());
    EXPECT_EQ(consulta.Texto(0), QStringLiteral("Empresa de Teste, Lda."));
    EXPECT_EQ(consulta.Texto(1), QStringLiteral("2.5"));
    EXPECT_FALSE(consulta.Proxima());
    EXPECT_FALSE(consulta.TemLinha());
    EXPECT_TRUE(ligacao.TransacaoPadrao().Ativa());

    consulta.DefinirSQL(QStringLiteral("SELECT NM_EMPRESA_EMP FROM U_EMPRESA WHERE 1 = 0"));
    consulta.AbrirLinhaUnica();
    EXPECT_TRUE(consulta.Aberta());
    EXPECT_FALSE(consulta.TemLinha());
    EXPECT_EQ(consulta.Texto(0), QString());

    consulta.DefinirSQL(QStringLiteral("SELECT ID_IRS FROM V_IRS"));
    EsperarErroBD([&] { consulta.AbrirLinhaUnica(); }, QStringLiteral("singleton"));
    EXPECT_FALSE(consulta.Aberta());

    consulta.DefinirSQL(QStringLiteral("SELECT COUNT(*) FROM V_IRS WHERE AA_CIVIL_IRS = 2026"));
    consulta.AbrirValorInteiro();
    EXPECT_TRUE(consulta.TemLinha());
    EXPECT_EQ(consulta.Inteiro(0), 2);
    EXPECT_EQ(consulta.Texto(0), QStringLiteral("2"));
    consulta.Fechar();
    EXPECT_FALSE(consulta.Aberta());

    consulta.DefinirSQL(QStringLiteral("SELECT ID_IRS FROM V_IRS WHERE 1 = 0"));
    consulta.AbrirValorInteiro();
    EXPECT_FALSE(consulta.TemLinha());
    EXPECT_EQ(consulta.Inteiro(0), 0);

    consulta.DefinirSQL(QStringLiteral("SELECT COUNT(*) FROM NAO_EXISTE"));
    EsperarErroBD([&] { consulta.AbrirValorInteiro(); }, QStringLiteral("NAO_EXISTE"));
    EXPECT_FALSE(consulta.Aberta());
    consulta.DefinirSQL(QStringLiteral("SELECT 'x' FROM RDB$DATABASE"));
    EsperarErroBD([&] { consulta.AbrirValorInteiro(); });
}

// A short text column holds its length in full and fails the execution
// beyond it, beside a long one in the same row.
TEST_F(ConsultaTeste, TextoCurtoAteAoSeuLimite)
{
    const auto abrir = [&](int comprimento) {
        consulta.DefinirSQL(QStringLiteral("SELECT NM_EMPRESA_EMP, LPAD('', %1, 'v') FROM U_EMPRESA").arg(comprimento));
        consulta.AbrirLinhaImediata({Consulta::Tipo::Texto, Consulta::Tipo::TextoCurto});
    };
    abrir(Consulta::kMaximoTextoCurto);
    EXPECT_EQ(consulta.Texto(0), QStringLiteral("Empresa de Teste, Lda."));
    EXPECT_EQ(consulta.Texto(1), QString(Consulta::kMaximoTextoCurto, u'v'));
    consulta.Fechar();
    EsperarErroBD([&] { abrir(Consulta::kMaximoTextoCurto + 1); }, QStringLiteral("truncation"));
    EXPECT_FALSE(consulta.Aberta());
}
