/*
 * Drives a connection's default transaction through start, commit, retaining commit, rollback and
 * refused statements, and checks its state flags along with the rows left in V_IRS. The fixture
 * opens the connection before each test, and the tests change rows through t. Row counts go
 * through the test database object instead, so they see committed work alone. V_IRS starts with
 * four rows, two for 2025 and two for 2026, and the expected counts rest on that.
 */
#include "Auxiliares.h"

namespace {

class TransacaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        base.Configurar(ligacao);
        ligacao.Abrir();
    }
    // Still 2 while a delete in t is uncommitted, 0 once it commits: the count does not run inside
    // t.
    qint64 Legado2026() const { return base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")); }

    // Declared before the connection, so it is destroyed after it; t, a reference obtained from
    // ligacao, must be declared after ligacao.
    BasePayroll base;
    Ligacao ligacao;
    Transacao& t = ligacao.TransacaoPadrao();
};

} // namespace

TEST_F(TransacaoTeste, IniciarExplicitoEReverter)
{
    EXPECT_FALSE(t.Ativa());
    t.Iniciar();
    EXPECT_TRUE(t.Ativa());
    EXPECT_TRUE(t.IniciadaExplicitamente());
    EXPECT_FALSE(t.TemTrabalhoPorConfirmar());
    // An explicit transaction refuses a second start; an implicit one accepts it.
    EXPECT_THROW(t.Iniciar(), Erro);

    t.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS WHERE AA_CIVIL_IRS = 2026"));
    t.MarcarTrabalhoPorConfirmar();
    EXPECT_TRUE(t.TemTrabalhoPorConfirmar());
    t.Reverter();
    EXPECT_FALSE(t.Ativa());
    EXPECT_FALSE(t.IniciadaExplicitamente());
    EXPECT_FALSE(t.TemTrabalhoPorConfirmar());
    EXPECT_EQ(Legado2026(), 2);
    t.Reverter(); // inactive: nothing
}

TEST_F(TransacaoTeste, IniciarSobreUmaTransacaoImplicitaTornaAExplicita)
{
    // With nothing active, the statement starts a transaction by itself, which does not count as
    // explicit.
    t.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS WHERE AA_CIVIL_IRS = 2026"));
    EXPECT_TRUE(t.Ativa());
    EXPECT_FALSE(t.IniciadaExplicitamente());
    t.Iniciar();
    EXPECT_TRUE(t.IniciadaExplicitamente());
    t.Confirmar(); // the delete was in the same transaction
    EXPECT_EQ(Legado2026(), 0);
}

TEST_F(TransacaoTeste, ConfirmarTornaVisivelAOutraLigacao)
{
    t.Iniciar();
    t.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS WHERE AA_CIVIL_IRS = 2026"));
    EXPECT_EQ(Legado2026(), 2); // read committed: not yet
    t.Confirmar();
    EXPECT_FALSE(t.Ativa());
    EXPECT_FALSE(t.IniciadaExplicitamente());
    EXPECT_EQ(Legado2026(), 0);
    t.Confirmar(); // inactive: nothing
}

// The script's COMMIT statements commit retaining: the work is durable and
// the transaction goes on with nothing left to commit, so a failure after it
// has nothing of its own to roll back.
TEST_F(TransacaoTeste, ConfirmarRetendoDeixaAtivaSemTrabalhoPorConfirmar)
{
    t.Iniciar();
    t.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS WHERE AA_CIVIL_IRS = 2026"));
    t.MarcarTrabalhoPorConfirmar();
    t.ConfirmarRetendo();
    EXPECT_TRUE(t.Ativa());
    EXPECT_TRUE(t.IniciadaExplicitamente());
    EXPECT_FALSE(t.TemTrabalhoPorConfirmar());
    EXPECT_EQ(Legado2026(), 0); // visible to another attachment at once

    // Takes the two rows left for 2025; the rollback brings back those two and not the ones whose
    // delete the retaining commit made durable.
    t.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS"));
    t.Reverter();
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS")), 2); // only the retained commit stays
}

// Both share SQLSTATE 40001; only a lock another transaction holds is a
// conflict of the tables' reservations, and the error's codes tell which.
TEST_F(TransacaoTeste, UmaReservaTomadaEConflitoDeBloqueioEUmaLinhaAlteradaNao)
{
    // Reservations are set before the start because the start is what takes them: the second
    // transaction fails in Iniciar, before any statement.
    t.DefinirReservas({QStringLiteral("V_IRS")});
    t.Iniciar();
    Ligacao outra;
    base.Configurar(outra);
    outra.Abrir();
    Transacao& segunda = outra.TransacaoPadrao();
    segunda.DefinirReservas({QStringLiteral("V_IRS")});
    try {
        segunda.Iniciar();
        ADD_FAILURE() << "a second reservation of the same table was taken";
    } catch (const ErroBD& erro) {
        EXPECT_EQ(erro.sqlstate(), QStringLiteral("40001"));
        EXPECT_TRUE(erro.ConflitoDeBloqueio()) << erro.codigo() << " " << erro.mensagem().toStdString();
        EXPECT_TRUE(erro.ObjetoPresoPorOutraTransacao());
    }
    // Frees the table, and both lists are then emptied so that the next statements start without
    // reservations and can reach the row conflict.
    t.Reverter();
    t.DefinirReservas({});
    segunda.DefinirReservas({});

    t.ExecutarImediato(QStringLiteral("UPDATE V_IRS SET VL_MAXIMO_IRS = 1 WHERE AA_CIVIL_IRS = 2026"));
    try {
        // t still holds its uncommitted update of the same rows. Both transactions run on this one
        // thread, so waiting for t here would never end; the error has to come instead.
        segunda.ExecutarImediato(QStringLiteral("UPDATE V_IRS SET VL_MAXIMO_IRS = 2 WHERE AA_CIVIL_IRS = 2026"));
        ADD_FAILURE() << "a row another transaction changed was changed again";
    } catch (const ErroBD& erro) {
        EXPECT_EQ(erro.sqlstate(), QStringLiteral("40001"));
        EXPECT_FALSE(erro.ConflitoDeBloqueio()) << erro.codigo() << " " << erro.mensagem().toStdString();
        EXPECT_TRUE(erro.ObjetoPresoPorOutraTransacao()) << erro.codigo() << " " << erro.mensagem().toStdString();
    }
}

TEST_F(TransacaoTeste, MarcarSemTransacaoNaoFicaMarcado)
{
    t.MarcarTrabalhoPorConfirmar();
    EXPECT_FALSE(t.TemTrabalhoPorConfirmar());
}

// The script's COMMIT and ROLLBACK statements end the transaction inside the
// client; the next statement must start a new one, not use the old handle.
TEST_F(TransacaoTeste, CommitComoInstrucaoTerminaATransacao)
{
    t.Iniciar();
    t.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS WHERE AA_CIVIL_IRS = 2026"));
    t.MarcarTrabalhoPorConfirmar();
    t.ExecutarImediato(QStringLiteral("COMMIT"));
    EXPECT_FALSE(t.Ativa());
    EXPECT_FALSE(t.IniciadaExplicitamente());
    EXPECT_FALSE(t.TemTrabalhoPorConfirmar());
    EXPECT_EQ(Legado2026(), 0);

    // No Iniciar here: the statement has to open a transaction of its own, which the rollback then
    // undoes without touching the committed delete.
    t.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS"));
    EXPECT_TRUE(t.Ativa());
    t.Reverter();
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS")), 2); // only the committed delete stays
}

TEST_F(TransacaoTeste, RollbackComoInstrucaoTerminaATransacao)
{
    t.Iniciar();
    t.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS"));
    t.ExecutarImediato(QStringLiteral("ROLLBACK"));
    EXPECT_FALSE(t.Ativa());
    EXPECT_FALSE(t.IniciadaExplicitamente());

    // Had the ROLLBACK not undone the delete of all rows, both counts below would be 0; as it did,
    // only the two rows of 2025 go.
    t.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS WHERE AA_CIVIL_IRS = 2025"));
    t.Confirmar();
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS")), 2);
    EXPECT_EQ(Legado2026(), 2);
}

TEST_F(TransacaoTeste, InstrucaoRecusadaDaOErroDoServidorEMantemATransacao)
{
    t.Iniciar();
    t.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS WHERE AA_CIVIL_IRS = 2026"));
    try {
        t.ExecutarImediato(QStringLiteral("INSERT INTO NAO_EXISTE VALUES (1)"));
        FAIL() << "the server took a statement on a missing table";
    } catch (const ErroBD& erro) {
        EXPECT_TRUE(erro.mensagem().contains(QStringLiteral("NAO_EXISTE"))) << erro.mensagem().toStdString();
        EXPECT_EQ(erro.sqlcode(), -204);
        EXPECT_EQ(erro.sqlstate(), QStringLiteral("42S02"));
    }
    // The refusal undoes only its own statement: the earlier delete is still pending and the
    // commit makes it durable.
    EXPECT_TRUE(t.Ativa());
    EXPECT_TRUE(t.IniciadaExplicitamente());
    t.Confirmar();
    EXPECT_EQ(Legado2026(), 0);
}

TEST(TransacaoSemLigacao, FalhaSemTocarNoCliente)
{
    Ligacao ligacao;
    // Never configured or opened. COMMIT as text must fail here too, not pass as a commit with
    // nothing to do.
    EXPECT_THROW(ligacao.TransacaoPadrao().Iniciar(), Erro);
    EXPECT_THROW(ligacao.TransacaoPadrao().ExecutarImediato(QStringLiteral("COMMIT")), Erro);
    EXPECT_FALSE(ligacao.TransacaoPadrao().Ativa());
    EXPECT_FALSE(ligacao.TransacaoPadrao().IniciadaExplicitamente());
}

// A database's own exception text reaches the message as one line of the
// client's, whatever it holds.
TEST_F(TransacaoTeste, OTextoDeUmaExcecaoDaBaseNaoFazLinhasNoErro)
{
    try {
        // The text carries CR, LF and ESC; each is expected back as U+FFFD.
        t.ExecutarImediato(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION EDB_NTQ$_ACESSDENIED "
                                          "'antes' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'depois' || ASCII_CHAR(27) || '[2J'; END"));
        ADD_FAILURE() << "no ErroBD was raised";
    } catch (const ErroBD& erro) {
        const QStringList linhas = erro.mensagem().split(QStringLiteral("\r\n"));
        // The literal is broken before "depois" because its d and e are hex digits and would
        // lengthen the \xbd escape.
        EXPECT_TRUE(linhas.contains(QString::fromUtf8("antes\xef\xbf\xbd\xef\xbf\xbd" "depois\xef\xbf\xbd[2J")))
            << erro.mensagem().toStdString();
        EXPECT_GE(linhas.size(), 2) << "the client's own lines stay apart";
    }
}
