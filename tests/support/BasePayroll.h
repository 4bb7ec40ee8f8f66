#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

class Ligacao;

// The private Firebird server that scripts/test starts, as its variables
// tell: FB_TESTE_SERVIDOR ("127.0.0.1/<port>"), FB_TESTE_PASSWORD (SYSDBA's)
// and FB_TESTE_PASTA (a folder the server reads and writes). Nothing when
// they are unset: tests that need it then skip, with MotivoSemServidor().
struct ServidorTeste {
    QString servidor;
    QByteArray password;
    QString pasta;

    static std::optional<ServidorTeste> DoAmbiente();
};
inline constexpr const char* MotivoSemServidor =
    "FB_TESTE_SERVIDOR, FB_TESTE_PASSWORD and FB_TESTE_PASTA are unset: start the "
    "test server with scripts/firebird-test-server (scripts/test does)";

// Under Wine the tests reach the Linux client through the bridge
// FBClient.DLL, which has no embedded engine: every database of theirs is
// on the test server, and the tests of the embedded engine itself skip.
#ifdef _WIN32
inline constexpr bool kMotorEmbutido = false;
#else
inline constexpr bool kMotorEmbutido = true;
#endif
// The Firebird client of the tests, by the name the access layer loads:
// the system's; under Wine the bridge.
QString ClienteDosTestes();

// Under Wine without the test server a suite of databases ends with this
// status before its first test (ctest's SKIP_RETURN_CODE).
inline constexpr int kEstadoSaltado = 77;
inline constexpr const char* MotivoSemMotorEmbutido =
    "the embedded engine: under Wine the bridge client reaches only the test server";

// What a payroll database holds, as small edits of the one schema
// (tests/payroll/esquema.sql). By default: the tables U_EMPRESA (one row,
// "Empresa de Teste, Lda."), NTQ$MODULE (rows 'P' and 'V'), V_IRS2 and
// V_IRS2_EX (empty; deleting a V_IRS2 row deletes its brackets), V_IRS (two
// rows of 2025 and two of 2026, with 888888.88 as the last value of those of
// 2026), the generators V_IRS2_EX and V_IRS, the domains, the exception
// EDB_NTQ$_ACESSDENIED, the role TARVO (granted to the user TESTE_COM_PAPEL)
// and a first v_irs2_do_sel, selectable, that returns no row.
struct VariantePayroll {
    enum class Empresa { Nome, Nula, SemLinha };

    bool semTabelaV_IRS2 = false;    // the structure check fails
    bool semModuloV = false;         // NTQ$MODULE holds 'P' only
    bool semTabelaModulo = false;    // no NTQ$MODULE at all: the module check raises
    bool comConjunto2026011 = false; // V_IRS2 row 2026011 (year 2026, 1, today, '2026.01.01')
                                     // with two old bracket rows (limits 100.00 and 999999.99)
    bool semProcedimento = false;    // no v_irs2_do_sel: the ALTER fails
    bool legadoFalha = false;        // inserting a V_IRS row of 2026 raises, after the DELETE
    bool semChaveEscaloes = false;   // V_IRS2_EX without its foreign key: deleting a V_IRS2 row
                                     // leaves its brackets, and brackets need no header
    Empresa empresa = Empresa::Nome;
    QString nomeEmpresa = QStringLiteral("Empresa de Teste, Lda."); // with Empresa::Nome

    // Where the file goes: by default payroll.fdb in a temporary folder of
    // its own; or in an existing folder (another database's, which then
    // removes it), or in a folder made inside.
    QString pasta;
    QString subpasta;
    QString ficheiro = QStringLiteral("payroll.fdb");
};

// A fresh payroll database for one test, copied from a template that the
// build makes, in a temporary folder removed at the end. Local by default
// (the embedded engine, in this process; under Wine, the test server's, as
// with DoAmbiente()); with a ServidorTeste, in its folder and reached over
// TCP/IP. Caminho() is the path as the server names the file; on Windows the
// files themselves are reached through the Z: drive.
//
// Reading back opens a connection of the fixture's own for each call, so
// it sees only committed data; it may run while the test's connection is
// open (in-process, or through the same server).
class BasePayroll {
public:
    explicit BasePayroll(const VariantePayroll& variante = {});
    BasePayroll(const VariantePayroll& variante, const ServidorTeste& servidor);
    BasePayroll(const BasePayroll&) = delete;
    BasePayroll& operator=(const BasePayroll&) = delete;

    // The database's path as a connection's Path.
    const QString& Caminho() const { return caminho_; }
    // Sets the connection's parameters and path for this database (the
    // tests' client, as start-up names it; SYSDBA, no role; local, or TCP/IP
    // to the server); does not open it.
    void Configurar(Ligacao& ligacao) const;

    // One statement, committed.
    void Executar(const QString& sql) const;
    // The first column of the first row: 0 / empty when there is no row.
    qint64 Inteiro(const QString& sql) const;
    QString Texto(const QString& sql) const;
    QByteArray Bytes(const QString& sql) const; // as stored, no conversion
    // Every row, every column as text (NULL as empty text).
    QList<QStringList> Linhas(const QString& sql) const;
    // The same, NULL as the text "<NULL>": where it must not pass for ''.
    QList<QStringList> LinhasComNulos(const QString& sql) const;
    // SELECT COUNT(*) FROM tabela [WHERE condicao].
    qint64 ContarLinhas(const QString& tabela, const QString& condicao = QString()) const;

private:
    void Criar(const QString& pasta, const VariantePayroll& variante);

    QTemporaryDir pasta_;
    QString caminho_;
    std::optional<ServidorTeste> servidor_;
};
