#include "Auxiliares.h"
#include "db/ErroBD.h"
#include "db/LigarBaseDados.h"

#include <tuple>

namespace {

// Ends the attachment from the fixture's own connection.
void Derrubar(const BasePayroll& base, qint64 ligacao)
{
    base.Executar(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(ligacao));
}

} // namespace

TEST(TextoBaseDados, FormadoPeloProtocolo)
{
    const std::tuple<Protocolo, QString, QString> casos[] = {
        {Protocolo::cpLocal, QStringLiteral("srv"), QStringLiteral("C:\\Dados\\Emp1.fdb")},
        {Protocolo::cpTCP_IP, QStringLiteral("srv"), QStringLiteral("srv:C:\\Dados\\Emp1.fdb")},
        {Protocolo::cpNetBEUI, QStringLiteral("srv"), QStringLiteral("\\\\srv\\C:\\Dados\\Emp1.fdb")},
        {Protocolo::cpNovell, QStringLiteral("srv"), QStringLiteral("srv@C:\\Dados\\Emp1.fdb")},
        {Protocolo::cpLocal, QString(), QStringLiteral("C:\\Dados\\Emp1.fdb")},
    };
    for (const auto& [protocolo, servidor, esperado] : casos) {
        Ligacao ligacao;
        ligacao.Parametros().protocolo = protocolo;
        ligacao.Parametros().servidor = servidor;
        ligacao.DefinirPath(QStringLiteral("C:\\Dados\\Emp1.fdb"));
        EXPECT_EQ(ligacao.TextoBaseDados(), esperado);
    }
}

TEST(Ligacao, LocalIgnoraOServidorEAbre)
{
    if (!kMotorEmbutido)
        GTEST_SKIP() << MotivoSemMotorEmbutido;
    BasePayroll base;
    Ligacao ligacao;
    base.Configurar(ligacao);
    ligacao.Parametros().servidor = QStringLiteral("servidor-que-nao-existe");
    ligacao.Abrir();
    EXPECT_TRUE(ligacao.Aberta());
    EXPECT_EQ(OutrasLigacoes(base), 1);
    ligacao.Fechar();
    EXPECT_FALSE(ligacao.Aberta());
    EXPECT_EQ(OutrasLigacoes(base), 0);
    ligacao.Fechar(); // closed: nothing
    EXPECT_FALSE(ligacao.Aberta());
}

TEST(Ligacao, AtributosDaLigacao)
{
    BasePayroll base;
    Ligacao ligacao;
    base.Configurar(ligacao);
    ligacao.Abrir();
    Consulta consulta(ligacao, ligacao.TransacaoPadrao());
    consulta.DefinirSQL(QStringLiteral(
        "SELECT TRIM(c.RDB$CHARACTER_SET_NAME), a.MON$USER FROM MON$ATTACHMENTS a "
        "JOIN RDB$CHARACTER_SETS c ON c.RDB$CHARACTER_SET_ID = a.MON$CHARACTER_SET_ID "
        "WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    consulta.Abrir();
    EXPECT_EQ(consulta.Texto(0), QStringLiteral("ISO8859_1"));
    EXPECT_EQ(consulta.Texto(1).trimmed(), QStringLiteral("SYSDBA"));
    // Integer division is dialect 3's; dialect 1 gives 3.5.
    consulta.DefinirSQL(QStringLiteral("SELECT 7 / 2 FROM RDB$DATABASE"));
    consulta.Abrir();
    EXPECT_EQ(consulta.Texto(0), QStringLiteral("3"));
}

TEST(Ligacao, FecharReverteATransacaoAberta)
{
    BasePayroll base;
    {
        Ligacao ligacao;
        base.Configurar(ligacao);
        ligacao.Abrir();
        ligacao.TransacaoPadrao().ExecutarImediato(QStringLiteral("DELETE FROM V_IRS"));
        ligacao.Fechar();
        EXPECT_FALSE(ligacao.TransacaoPadrao().Ativa());
        EXPECT_FALSE(ligacao.Aberta());
    }
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS")), 4);
}

TEST(Ligacao, ODestrutorFecha)
{
    BasePayroll base;
    {
        Ligacao ligacao;
        base.Configurar(ligacao);
        ligacao.Abrir();
        ligacao.TransacaoPadrao().ExecutarImediato(QStringLiteral("DELETE FROM V_IRS"));
        EXPECT_EQ(OutrasLigacoes(base), 1);
    }
    EXPECT_EQ(OutrasLigacoes(base), 0);
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS")), 4);
}

TEST(Ligacao, BaseInexistenteDaOErroDoClienteEFicaFechada)
{
    BasePayroll base;
    Ligacao ligacao;
    base.Configurar(ligacao);
    ligacao.DefinirPath(base.Caminho() + QStringLiteral(".nao-existe"));
    try {
        ligacao.Abrir();
        FAIL() << "opened a missing database";
    } catch (const ErroBD& erro) {
        EXPECT_TRUE(erro.mensagem().contains(QStringLiteral(".nao-existe"))) << erro.mensagem().toStdString();
        EXPECT_NE(erro.sqlcode(), 0);
        EXPECT_EQ(erro.sqlstate().size(), 5);
    }
    EXPECT_FALSE(ligacao.Aberta());
}

// The attachment is killed from the fixture's own connection, as an
// administrator or a server shutdown would end it.
TEST(Ligacao, DerrubadaPeloServidorFechaNaMesmaEVoltaAAbrir)
{
    BasePayroll base;
    Ligacao ligacao;
    base.Configurar(ligacao);
    LigarBaseDados(ligacao, base.Caminho());
    const qint64 derrubada = IdLigacao(ligacao);
    ligacao.TransacaoPadrao().Iniciar();
    Derrubar(base, derrubada);

    EsperarErroBD([&] { ligacao.Fechar(); });
    EXPECT_FALSE(ligacao.Aberta());
    EXPECT_FALSE(ligacao.TransacaoPadrao().Ativa());
    EXPECT_FALSE(ligacao.TransacaoPadrao().IniciadaExplicitamente());

    LigarBaseDados(ligacao, base.Caminho());
    EXPECT_TRUE(ligacao.Aberta());
    EXPECT_NE(IdLigacao(ligacao), derrubada);
}

// The server ended the attachment while the window sat idle: the same path
// is attached again, and the first query works.
TEST(LigarBaseDados, MesmoCaminhoDerrubadoEnquantoParadoVoltaALigar)
{
    BasePayroll base;
    Ligacao ligacao;
    base.Configurar(ligacao);
    LigarBaseDados(ligacao, base.Caminho());
    const qint64 derrubada = IdLigacao(ligacao);
    Derrubar(base, derrubada);
    EXPECT_TRUE(ligacao.Aberta());
    EXPECT_FALSE(ligacao.Viva());

    LigarBaseDados(ligacao, base.Caminho());

    EXPECT_TRUE(ligacao.Viva());
    EXPECT_NE(IdLigacao(ligacao), derrubada);
    EXPECT_EQ(OutrasLigacoes(base), 1);
}

TEST(LigarBaseDados, MesmoCaminhoAbertoNaoVoltaALigar)
{
    BasePayroll base;
    Ligacao ligacao;
    base.Configurar(ligacao);
    LigarBaseDados(ligacao, base.Caminho());
    const qint64 id = IdLigacao(ligacao);
    LigarBaseDados(ligacao, base.Caminho());
    EXPECT_TRUE(ligacao.Aberta());
    EXPECT_EQ(IdLigacao(ligacao), id);
    EXPECT_EQ(OutrasLigacoes(base), 1);
}

TEST(LigarBaseDados, OutroCaminhoFechaAntesDeAbrir)
{
    BasePayroll a, b;
    Ligacao ligacao;
    a.Configurar(ligacao);
    LigarBaseDados(ligacao, a.Caminho());
    EXPECT_EQ(OutrasLigacoes(a), 1);
    LigarBaseDados(ligacao, b.Caminho());
    EXPECT_TRUE(ligacao.Aberta());
    EXPECT_EQ(ligacao.Path(), b.Caminho());
    EXPECT_EQ(OutrasLigacoes(a), 0);
    EXPECT_EQ(OutrasLigacoes(b), 1);
}

TEST(LigarBaseDados, FechadaComOMesmoCaminhoVoltaAAbrir)
{
    BasePayroll base;
    Ligacao ligacao;
    base.Configurar(ligacao);
    LigarBaseDados(ligacao, base.Caminho());
    const qint64 primeira = IdLigacao(ligacao);
    ligacao.Fechar();
    LigarBaseDados(ligacao, base.Caminho());
    EXPECT_TRUE(ligacao.Aberta());
    EXPECT_NE(IdLigacao(ligacao), primeira);
}

TEST(LigarBaseDados, CaminhoVazioFalhaEFicaFechada)
{
    BasePayroll base;
    Ligacao ligacao;
    base.Configurar(ligacao);
    LigarBaseDados(ligacao, base.Caminho());
    EsperarErroBD([&] { LigarBaseDados(ligacao, QString()); });
    EXPECT_FALSE(ligacao.Aberta());
    EXPECT_TRUE(ligacao.Path().isEmpty());
    EXPECT_EQ(OutrasLigacoes(base), 0);
}
