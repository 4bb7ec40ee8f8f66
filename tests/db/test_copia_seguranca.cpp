/*
 * Tests taking a backup through CopiaSeguranca, when it succeeds and when it fails. A good backup
 * is checked against its own report of name, size and hash and, except on Windows, restored with
 * gbak into a new file whose dump must equal the one taken before. The failures are a table of
 * functions that each make Tirar fail in one way; the loop after it checks the message and that
 * the folder ends empty. Cases that need a server run only when the environment gives one, and two
 * of them put a local proxy in between to cut or slow the stream.
 */
#include "Auxiliares.h"
#include "db/CopiaSeguranca.h"
#include "shell/Interrupcao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#ifndef _WIN32
#include "ProxyLocal.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <sys/resource.h>
#endif

namespace {

// The connection is never opened: the fixture only fills it in, so that its parameters and path
// can be handed on.
CopiaSeguranca CopiaDe(const BasePayroll& base, const QString& pasta)
{
    Ligacao ligacao;
    base.Configurar(ligacao);
    return CopiaSeguranca(ligacao.Parametros(), ligacao.Path(), pasta);
}

// Hidden and system files are listed too, so a leftover under such a name does not escape the
// checks for an empty folder.
QStringList Ficheiros(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Hashes what is on the disk, apart from the hash that the backup reports about itself.
QByteArray Sha256(const QString& caminho)
{
    QFile ficheiro(caminho);
    EXPECT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(ficheiro.readAll(), QCryptographicHash::Sha256).toHex();
}

// Holds the backup's own report against the file. The name must start with the database's name
// without its extension and a hyphen: Construções.fdb gives "Construções-".
void VerificarGuardada(const CopiaGuardada& copia, const QString& pasta, const QString& baseDados)
{
    EXPECT_EQ(QFileInfo(copia.caminho).absolutePath(), QFileInfo(pasta).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(copia.caminho).fileName().startsWith(QFileInfo(baseDados).completeBaseName() + u'-'))
        << copia.caminho.toStdString();
    EXPECT_TRUE(copia.caminho.endsWith(QStringLiteral(".fbk")));
    EXPECT_GT(copia.bytes, 0);
    EXPECT_EQ(QFileInfo(copia.caminho).size(), copia.bytes);
    EXPECT_EQ(copia.sha256.toLatin1(), Sha256(copia.caminho));
    EXPECT_GE(copia.segundos, 0);
}

// Without a value there is no server to test against, and the callers skip what needs one.
std::optional<ServidorTeste> Servidor()
{
    return ServidorTeste::DoAmbiente();
}

// The message of a backup that fails.
QString FalhaDaCopia(CopiaSeguranca& copia)
{
    try {
        copia.Tirar();
        // A backup that succeeds is recorded as a failure here, and the empty message returned
        // then fails the caller's check as well.
        ADD_FAILURE() << "the backup was taken";
    } catch (const Erro& erro) {
        return erro.mensagem();
    }
    return QString();
}

} // namespace

#ifndef _WIN32
namespace {

// What a restored database must give back: each table's rows (a count and
// a hash of them in order), each generator's value and the procedure's
// source.
QStringList Despejo(Ligacao& ligacao)
{
    // Reads a whole result as text, in the connection's default transaction. A null and an empty
    // text come out alike, so the dump does not tell them apart.
    const auto linhas = [&ligacao](const QString& sql) {
        Consulta consulta(ligacao, ligacao.TransacaoPadrao());
        consulta.DefinirSQL(sql);
        consulta.Abrir();
        QList<QStringList> lidas;
        for (bool ha = consulta.TemLinha(); ha; ha = consulta.Proxima()) {
            QStringList linha;
            for (int i = 0; i < consulta.Colunas(); ++i)
                linha << consulta.Texto(i);
            lidas << linha;
        }
        return lidas;
    };
    QStringList despejo;
    // Takes the user's tables alone: the system flag is 0 or null, and views, which have a
    // definition in RDB$VIEW_BLR, are left out. The names are trimmed because they go between
    // quotes below, where the padding would count.
    for (const QStringList& tabela : linhas(
             QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                            "AND RDB$VIEW_BLR IS NULL ORDER BY 1"))) {
        QStringList texto;
        // A control character between the fields keeps neighbours apart: without one, "ab" and "c"
        // would hash like "a" and "bc".
        for (const QStringList& linha : linhas(QStringLiteral("SELECT * FROM \"%1\"").arg(tabela[0])))
            texto << linha.join(u'\x1f');
        // The rows are read in no set order and a restored file may hold them in another, so they
        // are sorted before hashing.
        texto.sort();
        despejo << QStringLiteral("%1: %2 linhas, %3")
                       .arg(tabela[0])
                       .arg(texto.size())
                       .arg(QString::fromLatin1(
                           QCryptographicHash::hash(texto.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex()));
    }
    // Adding 0 reads the generator's value without moving it on, so taking the dump changes
    // nothing.
    for (const QStringList& gerador : linhas(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
        despejo << gerador[0] + QStringLiteral(" = ")
                       + linhas(QStringLiteral("SELECT GEN_ID(\"%1\", 0) FROM RDB$DATABASE").arg(gerador[0]))[0][0];
    // The source is a BLOB, which cannot be read as text, hence the cast. It goes in last, and
    // TirarERestaurar looks for it there.
    despejo << linhas(QStringLiteral("SELECT CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(8000)) FROM RDB$PROCEDURES "
                                     "WHERE RDB$PROCEDURE_NAME = 'V_IRS2_DO_SEL'"))[0];
    return despejo;
}

QStringList Despejo(const BasePayroll& base)
{
    Ligacao ligacao;
    base.Configurar(ligacao);
    ligacao.Abrir();
    return Despejo(ligacao);
}

// Rows that are not the defaults: accents, a generator moved on.
void Alterar(const BasePayroll& base)
{
    base.Executar(QStringLiteral("UPDATE U_EMPRESA SET NM_EMPRESA_EMP = 'Construções Açorianas, Lda.'"));
    // Generators stand outside transactions, so the step of 41 stays. The value then no longer
    // follows from the rows, and a restore that derived it from them would differ.
    base.Inteiro(QStringLiteral("SELECT GEN_ID(V_IRS, 41) FROM RDB$DATABASE"));
    base.Executar(QStringLiteral("INSERT INTO V_IRS2 VALUES (2025011, 2025, 1, DATE '2025-02-03', '2025.01.01')"));
}

// Some megabytes of other rows, so that the backup takes many answers.
void Encher(const BasePayroll& base, int linhas)
{
    // The table is made in a call of its own because it has to exist before the block that fills
    // it can be prepared.
    base.Executar(QStringLiteral("CREATE TABLE ENCHIMENTO (ID INTEGER, TEXTO VARCHAR(2000))"));
    // One random identifier per row, repeated up to 2000 characters: 200 rows make some 400 KB and
    // 2000 rows some 4 MB.
    base.Executar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                 "INSERT INTO ENCHIMENTO VALUES (:I, LPAD('', 2000, UUID_TO_CHAR(GEN_UUID()))); "
                                 "I = I + 1; END END")
                      .arg(linhas));
}

// Restored by the host's gbak, through the engine in this process, into a
// new file; read as a connection reads it.
QStringList DespejoRestaurado(const QString& copia, const QString& pasta)
{
    const QString destino = QDir(pasta).filePath(QStringLiteral("restaurada.fdb"));
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral(GBAK),
               {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), copia, destino});
    // Waits up to two minutes. Errors share one channel with the rest of the output, so the
    // message below shows why gbak failed.
    EXPECT_TRUE(gbak.waitForFinished(120000));
    EXPECT_EQ(gbak.exitCode(), 0) << gbak.readAll().toStdString();
    Ligacao ligacao;
    ligacao.Parametros().bibliotecaCliente = ClienteDosTestes();
    ligacao.Parametros().utilizador = QStringLiteral("SYSDBA");
    ligacao.Parametros().password = QByteArrayLiteral("masterkey");
    ligacao.DefinirPath(destino);
    ligacao.Abrir();
    return Despejo(ligacao);
}

// The dump is taken after the changes and before the backup, so it describes what the backup must
// contain. Both the embedded and the server test pass through here, and only the fixture they give
// differs.
void TirarERestaurar(const BasePayroll& base)
{
    Alterar(base);
    const QStringList antes = Despejo(base);
    QTemporaryDir pasta;
    CopiaSeguranca copia = CopiaDe(base, pasta.path());
    const CopiaGuardada guardada = copia.Tirar();
    VerificarGuardada(guardada, pasta.path(), base.Caminho());
    // Just the backup itself: no working file may be left beside it.
    EXPECT_EQ(Ficheiros(pasta.path()).size(), 1);

    // A second backup of it in the same second gets a name of its own.
    const CopiaGuardada segunda = copia.Tirar();
    EXPECT_NE(segunda.caminho, guardada.caminho);
    // Hashed again after the second backup, to show that the first file was not touched by it.
    EXPECT_EQ(Sha256(guardada.caminho), guardada.sha256.toLatin1());

    // The restored database goes to another folder, away from the backups.
    QTemporaryDir restauro;
    const QStringList restaurada = DespejoRestaurado(guardada.caminho, restauro.path());
    EXPECT_EQ(restaurada, antes);
    // Two empty dumps would also be equal. These two lines make sure that the generator and the
    // procedure's source really were in the comparison.
    EXPECT_TRUE(antes.join(u'\n').contains(QStringLiteral("V_IRS = ")));
    EXPECT_TRUE(antes.last().contains(QStringLiteral("BEGIN"), Qt::CaseInsensitive));
}

} // namespace

// In a folder and a file with accents: the names go to the service manager
// in UTF-8.
TEST(CopiaSeguranca, RestauradaDaABaseComoEraEmbutida)
{
    VariantePayroll variante;
    variante.subpasta = QStringLiteral("Dados Açores");
    variante.ficheiro = QStringLiteral("Construções.fdb");
    BasePayroll base(variante);
    TirarERestaurar(base);
}

TEST(CopiaSeguranca, RestauradaDaABaseComoEraNoServidor)
{
    const auto servidor = Servidor();
    // Skipped rather than passed, so the report shows that this path was not tested.
    if (!servidor)
        GTEST_SKIP() << MotivoSemServidor;
    BasePayroll base(VariantePayroll{}, *servidor);
    TirarERestaurar(base);
}
#else
// This build has no restore step, so it checks the file against its report and that a second
// backup gets another name.
TEST(CopiaSeguranca, GuardadaEVerificadaNoServidor)
{
    BasePayroll base;
    QTemporaryDir pasta;
    CopiaSeguranca copia = CopiaDe(base, pasta.path());
    const CopiaGuardada guardada = copia.Tirar();
    VerificarGuardada(guardada, pasta.path(), base.Caminho());
    EXPECT_NE(copia.Tirar().caminho, guardada.caminho);
}
#endif

// Each failure: the message says why, and the folder holds no file.
namespace {

// A way of making a backup fail, with what the message must then contain. The function does its
// own cleaning up, since the folder is checked for leftovers after it returns.
struct CasoFalha {
    const char* nome;
    // The case is passed over when there is no server, and is given a database on that server when
    // there is one.
    bool precisaServidor;
    const char* motivo; // a part of the message, UTF-8
    // Makes a backup of the database into the folder fail; its message.
    std::function<QString(const BasePayroll& base, const QString& pasta)> falhar;
};

// A user of the server that owns nothing and is no administrator, dropped
// at the end.
class UtilizadorSemDireitos {
public:
    // The random number keeps runs on the same server from colliding. The name is in upper case
    // because the server stores an unquoted name so, and the password in base 36 has letters and
    // digits alone, which need no escaping in the SQL.
    explicit UtilizadorSemDireitos(const BasePayroll& base)
        : base_(base),
          nome_(QStringLiteral("COPIA_%1").arg(QRandomGenerator::system()->generate64() % 1000000000)),
          password_(QByteArray::number(QRandomGenerator::system()->generate(), 36))
    {
        base_.Executar(QStringLiteral("CREATE USER %1 PASSWORD '%2'").arg(nome_, QString::fromLatin1(password_)));
    }
    ~UtilizadorSemDireitos()
    {
        // An exception leaving a destructor would end the whole test program.
        try {
            base_.Executar(QStringLiteral("DROP USER ") + nome_);
        } catch (const Erro&) {
            // Left on the test server, which ends with the run.
        }
    }
    // A copy would drop the same user a second time.
    UtilizadorSemDireitos(const UtilizadorSemDireitos&) = delete;
    UtilizadorSemDireitos& operator=(const UtilizadorSemDireitos&) = delete;

    const QString& Nome() const { return nome_; }
    const QByteArray& Password() const { return password_; }

private:
    // A reference: the database must outlive this object, which needs it to drop the user.
    const BasePayroll& base_;
    QString nome_;
    QByteArray password_;
};

} // namespace

TEST(CopiaSeguranca, FalhasNaoDeixamFicheiro)
{
    const CasoFalha casos[] = {
        {"utilizador sem direito a cópias", true, "SYSDBA or owner",
         [](const BasePayroll& base, const QString& pasta) {
             // The user can log in, so what fails is the right to make a backup. It lives until
             // the function returns and is dropped after the attempt.
             const UtilizadorSemDireitos utilizador(base);
             Ligacao ligacao;
             base.Configurar(ligacao);
             ligacao.Parametros().utilizador = utilizador.Nome();
             ligacao.Parametros().password = utilizador.Password();
             CopiaSeguranca copia(ligacao.Parametros(), ligacao.Path(), pasta);
             return FalhaDaCopia(copia);
         }},
        {"base de dados inexistente", false, ".nao-existe",
         [](const BasePayroll& base, const QString& pasta) {
             Ligacao ligacao;
             base.Configurar(ligacao);
             // The suffix names a file that does not exist, and the message is expected to repeat
             // it.
             CopiaSeguranca copia(ligacao.Parametros(), ligacao.Path() + QStringLiteral(".nao-existe"), pasta);
             return FalhaDaCopia(copia);
         }},
        {"a pasta é um ficheiro", false, "não foi possível criar o ficheiro",
         [](const BasePayroll& base, const QString& pasta) {
             // An ordinary file stands where the folder should be, so no backup can be created
             // under that path.
             const QString ficheiro = QDir(pasta).filePath(QStringLiteral("ocupado"));
             QFile ocupado(ficheiro);
             EXPECT_TRUE(ocupado.open(QIODevice::WriteOnly));
             ocupado.close();
             CopiaSeguranca copia = CopiaDe(base, ficheiro);
             const QString mensagem = FalhaDaCopia(copia);
             // Removed by the case itself: the check after it wants an empty folder, whatever put
             // a file there.
             ocupado.remove();
             return mensagem;
         }},
        {"pedido de paragem", false, "interrompida: o ficheiro incompleto foi removido",
         [](const BasePayroll& base, const QString& pasta) {
             // The stop is asked for before the backup starts. It must still end as an
             // interruption, which is caught apart from the errors that FalhaDaCopia expects.
             PedidoInterrupcao pedido;
             pedido.Pedir();
             CopiaSeguranca copia = CopiaDe(base, pasta);
             copia.Paragem = &pedido;
             try {
                 copia.Tirar();
             } catch (const Interrupcao& interrupcao) {
                 return interrupcao.mensagem();
             }
             // Returned if the backup went through. It does not contain the expected words, so the
             // case fails.
             return QStringLiteral("no Interrupcao");
         }},
#ifndef _WIN32
        {"limite ao tamanho dos ficheiros", true, "não foi possível escrever o ficheiro",
         [](const BasePayroll& base, const QString& pasta) {
             // About 400 KB of rows, several times the limit of 64 KB set below, so the backup is
             // sure to reach it.
             Encher(base, 200);
             CopiaSeguranca copia = CopiaDe(base, pasta);
             // As a full disk: writing fails. The only file this process
             // writes meanwhile is the backup's; the server writes its own.
             rlimit antes{};
             getrlimit(RLIMIT_FSIZE, &antes);
             // Only the soft limit is lowered. The hard one stays as it was, which lets the
             // process raise the soft limit again afterwards.
             rlimit limite = antes;
             limite.rlim_cur = 64 * 1024;
             // Going over the limit sends SIGXFSZ, which by default ends the process. With the
             // signal ignored, the write returns an error that the backup can report.
             const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
             setrlimit(RLIMIT_FSIZE, &limite);
             const QString mensagem = FalhaDaCopia(copia);
             // Put back before returning, as the limit holds for the whole process and later cases
             // write larger files.
             setrlimit(RLIMIT_FSIZE, &antes);
             std::signal(SIGXFSZ, sinal);
             return mensagem;
         }},
        {"ligação cortada a meio", true, "Não foi possível tirar a cópia de segurança",
         [](const BasePayroll& base, const QString& pasta) {
             Encher(base, 2000);
             Ligacao ligacao;
             base.Configurar(ligacao);
             const QString servidor = ligacao.Parametros().servidor;
             // The server's text is "host/port", and the number after the slash is where the proxy
             // forwards to: "localhost/3050" gives 3050. The connection is then pointed at the
             // proxy's own port.
             ProxyLocal proxy(servidor.mid(servidor.indexOf(u'/') + 1).toInt());
             ligacao.Parametros().servidor = QStringLiteral("127.0.0.1/%1").arg(proxy.Porta());
             CopiaSeguranca copia(ligacao.Parametros(), ligacao.Path(), pasta);
             // A whole backup takes some 70 answers of 64 KB (more when the
             // server has less ready); the attachment and the start take
             // fewer than 8 requests: the 12th is well inside the stream.
             proxy.FalharNoPedido(0);
             // A first backup runs undisturbed to count the requests, and its file is deleted so
             // that the folder is empty again. More than 40 requests means that the 12th falls
             // well before the end.
             QFile::remove(copia.Tirar().caminho);
             EXPECT_GT(proxy.Pedidos(), 40);
             proxy.FalharNoPedido(12);
             const QString mensagem = FalhaDaCopia(copia);
             // Confirms that the proxy did cut the connection, so that the message does not come
             // from some other failure.
             EXPECT_TRUE(proxy.Falhou());
             return mensagem;
         }},
        {"pedido de paragem a meio", true, "interrompida: o ficheiro incompleto foi removido",
         [](const BasePayroll& base, const QString& pasta) {
             Encher(base, 2000);
             Ligacao ligacao;
             base.Configurar(ligacao);
             const QString servidor = ligacao.Parametros().servidor;
             // Slowed down, so that the backup is still coming when the
             // first bytes are on the disk.
             ProxyLocal proxy(servidor.mid(servidor.indexOf(u'/') + 1).toInt(), 10);
             ligacao.Parametros().servidor = QStringLiteral("127.0.0.1/%1").arg(proxy.Porta());
             CopiaSeguranca copia(ligacao.Parametros(), ligacao.Path(), pasta);
             PedidoInterrupcao pedido;
             copia.Paragem = &pedido;
             // Shared by the two threads, hence atomic. It lets the watcher stop when the backup
             // ends before anything was seen in the folder.
             std::atomic<bool> acabou{false};
             std::thread vigia([&] {
                 while (!acabou) {
                     const QFileInfoList ficheiros = QDir(pasta).entryInfoList(QDir::Files);
                     // An empty file is not enough: the stop has to come after bytes were written,
                     // so that there is an incomplete file to remove.
                     if (!ficheiros.isEmpty() && ficheiros.first().size() > 0) {
                         pedido.Pedir();
                         return;
                     }
                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                 }
             });
             QString mensagem = QStringLiteral("no Interrupcao");
             try {
                 copia.Tirar();
             } catch (const Interrupcao& interrupcao) {
                 mensagem = interrupcao.mensagem();
             }
             // Set before the join, or a watcher that never saw the file would loop for ever. The
             // join comes before the locals that it uses are destroyed.
             acabou = true;
             vigia.join();
             // Shows that the watcher did ask for the stop.
             EXPECT_TRUE(pedido.Pedida());
             return mensagem;
         }},
        {"cliente sem gestor de serviços", false, "não tem as funções do gestor de serviços",
         [](const BasePayroll& base, const QString& pasta) {
             Ligacao ligacao;
             base.Configurar(ligacao);
             // A client that forwards the connection functions but has none for services, given by
             // its path at build time.
             ligacao.Parametros().bibliotecaCliente = QStringLiteral(CLIENTE_SEM_SERVICOS);
             // It loads, and connects.
             ligacao.Abrir();
             // The connection works through this client, so the failure that follows belongs to
             // the backup alone.
             EXPECT_TRUE(ligacao.Viva());
             CopiaSeguranca copia(ligacao.Parametros(), ligacao.Path(), pasta);
             return FalhaDaCopia(copia);
         }},
#endif
    };
    const auto servidor = Servidor();
    for (const CasoFalha& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Passes over the single case and not the whole test, so the cases that need no server
        // still run.
        if (caso.precisaServidor && !servidor)
            continue;
        // A new database for each case, built in one of two forms. Sharing one would break the
        // cases that create the same filling table.
        std::optional<BasePayroll> base;
        if (caso.precisaServidor)
            base.emplace(VariantePayroll{}, *servidor);
        else
            base.emplace();
        QTemporaryDir pasta;
        const QString mensagem = caso.falhar(*base, pasta.path());
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(caso.motivo))) << mensagem.toStdString();
        // Checked after each case that ran, whatever its message: a failed backup must not leave a
        // partial file that could be taken for a good one.
        EXPECT_TRUE(Ficheiros(pasta.path()).isEmpty()) << Ficheiros(pasta.path()).join(u' ').toStdString();
    }
}
