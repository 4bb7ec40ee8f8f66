// --copia-seguranca and Execucao/CopiaSeguranca: a backup of each database
// before its first write, and nothing written without one.
#include "BasePayroll.h"
#include "DefinicoesTeste.h"
#include "ImprimirQString.h"
#include "JanelaAplicar.h"
#include "ProcessoConsola.h"
#include "ProxyLocal.h"
#include "db/Consulta.h"
#include "db/Ligacao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <sys/resource.h>

namespace {

using LerLinhas = std::function<QList<QStringList>(const QString& sql)>;

// What the update writes and what it must leave as it was: the tables'
// rows in order, the generators and the procedure's source.
QStringList Despejo(const LerLinhas& linhas)
{
    QStringList despejo;
    for (const char* tabela : {"U_EMPRESA", "NTQ$MODULE", "V_IRS2", "V_IRS2_EX", "V_IRS"}) {
        QStringList texto;
        // The unit separator keeps columns apart where a space or comma could also be part of a
        // value.
        for (const QStringList& linha : linhas(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabela)))
            texto << linha.join(u'\x1f');
        // The queries have no ORDER BY, and a restored database may give its rows in another
        // order, so they are sorted before they are compared.
        texto.sort();
        despejo << QString::fromLatin1(tabela) + QStringLiteral(": ") + texto.join(u'\n');
    }
    // A step of 0 reads a generator without moving it, so taking a dump doesn't change what the
    // next dump shows.
    despejo << linhas(QStringLiteral("SELECT GEN_ID(V_IRS, 0), GEN_ID(V_IRS2_EX, 0) FROM RDB$DATABASE"))[0];
    // The source is stored as a blob; the cast makes it plain text that can be compared like the
    // other values.
    despejo << linhas(QStringLiteral("SELECT CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(8000)) FROM RDB$PROCEDURES "
                                     "WHERE RDB$PROCEDURE_NAME = 'V_IRS2_DO_SEL'"))[0];
    return despejo;
}

// Reads through the test database's own connection; the restored copy, which has no BasePayroll,
// passes its own reader to the overload above.
QStringList Despejo(const BasePayroll& base)
{
    return Despejo([&base](const QString& sql) { return base.Linhas(sql); });
}

// The backup restored by the host's gbak into a new file, read back.
QStringList DespejoRestaurado(const QString& copia)
{
    // Declared before the connection so that it is destroyed after it: the restored file is closed
    // before its folder is removed.
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("restaurada.fdb"));
    QProcess gbak;
    // Both streams go into one, so the failure message below shows whatever gbak wrote.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral(GBAK),
               {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), copia, destino});
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns one.
    // A failed restore is reported here and the reading goes on.
    EXPECT_TRUE(gbak.waitForFinished(120000));
    EXPECT_EQ(gbak.exitCode(), 0) << gbak.readAll().toStdString();
    Ligacao ligacao;
    ligacao.Parametros().bibliotecaCliente = ClienteDosTestes();
    ligacao.Parametros().utilizador = QStringLiteral("SYSDBA");
    ligacao.DefinirPath(destino);
    ligacao.Abrir();
    return Despejo([&ligacao](const QString& sql) {
        Consulta consulta(ligacao, ligacao.TransacaoPadrao());
        consulta.DefinirSQL(sql);
        consulta.Abrir();
        QList<QStringList> lidas;
        // The query stands on its first row once opened, so the loop tests for a row before it
        // moves to the next; an empty table gives an empty list.
        for (bool ha = consulta.TemLinha(); ha; ha = consulta.Proxima()) {
            QStringList linha;
            for (int i = 0; i < consulta.Colunas(); ++i)
                linha << consulta.Texto(i);
            lidas << linha;
        }
        return lidas;
    });
}

QJsonObject LerRelatorio(const QString& caminho)
{
    // A report that is missing or isn't valid JSON gives an empty object. The fields read from it
    // are then empty or zero, and the caller's comparisons fail without a crash.
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
}

QStringList Copias(const QString& pasta)
{
    // Hidden and system files are listed too, so a partial file left under a hidden name would be
    // counted.
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QString Sha256(const QString& caminho)
{
    // Works out the digest from the file on disk, apart from the program, so that the value in the
    // report is checked against something else.
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

bool TemConjunto(const BasePayroll& base)
{
    // The set is there when it has exactly one heading row and more than two detail rows. A
    // heading written without its details doesn't count.
    return base.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")) == 1
           && base.ContarLinhas(QStringLiteral("V_IRS2_EX"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")) > 2;
}

// Other rows, so that the backup is some hundreds of kilobytes.
void Encher(const BasePayroll& base)
{
    // 300 rows of 2000 characters make about 600 KB, well past the 64 KB that the full-disk case
    // allows. Each row repeats a UUID of its own, so the rows differ.
    base.Executar(QStringLiteral("CREATE TABLE ENCHIMENTO (ID INTEGER, TEXTO VARCHAR(2000))"));
    base.Executar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 300) DO BEGIN "
                                 "INSERT INTO ENCHIMENTO VALUES (:I, LPAD('', 2000, UUID_TO_CHAR(GEN_UUID()))); "
                                 "I = I + 1; END END"));
}

// One way of running the update with a backup. Cases with `noServidor` need the test server and
// are passed over when there is none; `bases` is how many databases are made and listed, and so
// how many backups are expected.
struct CasoGuardada {
    const char* nome;
    bool noServidor;
    VariantePayroll variante;
    QStringList opcoes; // beyond --todas, the folder and the report
    int bases;
};

} // namespace

// Each database updated, and its backup restored gives it as it was just
// before: the set not there yet, or the old set that the overwrite replaced.
TEST(CopiaSegurancaConsola, RestauradaDaComoEraAntesDaAtualizacao)
{
    // This variant already holds the set, so the overwriting case has old rows that the backup
    // must preserve.
    VariantePayroll comConjunto;
    comConjunto.comConjunto2026011 = true;
    const CasoGuardada casos[] = {
        {"embutida", false, {}, {}, 1},
        {"embutida, sobrepondo", false, comConjunto, {QStringLiteral("--sobrepor"), QStringLiteral("--sim")}, 1},
        {"no servidor, em paralelo", true, {}, {QStringLiteral("--paralelo"), QStringLiteral("2")}, 2},
    };
    const auto servidor = ServidorTeste::DoAmbiente();
    for (const CasoGuardada& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Only this case is left out; the embedded ones still run without a server.
        if (caso.noServidor && !servidor)
            continue;
        std::vector<std::unique_ptr<BasePayroll>> bases;
        QStringList caminhos;
        for (int i = 0; i < caso.bases; ++i) {
            bases.push_back(caso.noServidor ? std::make_unique<BasePayroll>(caso.variante, *servidor)
                                            : std::make_unique<BasePayroll>(caso.variante));
            // The number makes each database's dump different, so a backup recorded under the
            // wrong database fails the comparison below. The accented letters check that text
            // survives the backup and the restore.
            bases.back()->Executar(
                QStringLiteral("UPDATE U_EMPRESA SET NM_EMPRESA_EMP = 'Construções Açorianas %1'").arg(i));
            caminhos << bases.back()->Caminho();
        }
        DefinicoesTeste definicoes;
        // On the server, the settings hold all the paths in one value, separated by semicolons.
        if (caso.noServidor)
            definicoes.EscreverUtilizador(RegistryPorTcp(caminhos.join(u';'), servidor->servidor, servidor->password));
        else
            definicoes.ListarBases(caminhos);
        // Taken after the company's name is changed and before the run, since this is the state
        // each backup must hold.
        std::vector<QStringList> antes;
        for (const auto& base : bases)
            antes.push_back(Despejo(*base));
        QTemporaryDir pasta;
        const QString relatorio = pasta.filePath(QStringLiteral("relatorio.json"));
        const QString copias = pasta.filePath(QStringLiteral("Cópias"));
        // The folder has to be there beforehand: the program doesn't make it, as the failure cases
        // further down show.
        ASSERT_TRUE(QDir().mkpath(copias));

        const SaidaConsola consola =
            CorrerConsola(QStringList{QStringLiteral("--todas"), QStringLiteral("--copia-seguranca"), copias,
                                      QStringLiteral("--relatorio"), relatorio}
                          + caso.opcoes);

        ASSERT_EQ(consola.estado, 0) << consola.saida.join(u'\n').toStdString() << consola.erros.toStdString();
        // One file for each database and nothing else, so no temporary file may stay beside them.
        EXPECT_EQ(Copias(copias).size(), static_cast<qsizetype>(caso.bases));
        const QJsonArray registadas = LerRelatorio(relatorio)[QStringLiteral("bases")].toArray();
        // The loop below indexes this array, so a wrong size must stop the test here.
        ASSERT_EQ(registadas.size(), caso.bases);
        // The report must keep the order of the list even when the databases are updated in
        // parallel, because entry i is compared with database i.
        for (int i = 0; i < caso.bases; ++i) {
            const QJsonObject copia = registadas[i].toObject()[QStringLiteral("copia_seguranca")].toObject();
            const QString ficheiro = copia[QStringLiteral("caminho")].toString();
            EXPECT_EQ(QFileInfo(ficheiro).absolutePath(), QFileInfo(copias).absoluteFilePath());
            // JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53, far
            // beyond these sizes.
            EXPECT_EQ(static_cast<qint64>(copia[QStringLiteral("bytes")].toDouble()), QFileInfo(ficheiro).size());
            EXPECT_EQ(copia[QStringLiteral("sha256")].toString(), Sha256(ficheiro));
            // Zero is accepted, since a small backup may take less time than the report shows.
            EXPECT_GE(copia[QStringLiteral("segundos")].toDouble(), 0);
            // Only the start and the end of the line are fixed; the size between them varies from
            // run to run.
            const QString linha = QString::fromUtf8("Cópia de segurança guardada em %1 (").arg(ficheiro);
            EXPECT_TRUE(std::any_of(consola.saida.cbegin(), consola.saida.cend(), [&](const QString& l) {
                return l.startsWith(linha) && l.endsWith(QStringLiteral(" MB)."));
            })) << consola.saida.join(u'\n').toStdString();
            EXPECT_TRUE(TemConjunto(*bases[i]));
            // Without a real change to the database, a backup taken after the update would pass
            // the next check as well.
            EXPECT_NE(Despejo(*bases[i]), antes[i]);
            // The restored backup must match the state from before the run, not the updated one,
            // which shows that it was taken before the first write.
            EXPECT_EQ(DespejoRestaurado(ficheiro), antes[i]);
        }
    }
}

namespace {

// One reason why a backup can't be taken. `pastaDaCopia` prepares the folder before the run and
// `envolver` holds the conditions during it; `motivo` is looked for both in the console's line and
// in the report's error.
struct CasoFalha {
    const char* nome;
    bool noServidor;
    const char* motivo; // a part of the line, UTF-8
    // The folder to hand to --copia-seguranca, made to fail inside `pasta`.
    std::function<QString(const QString& pasta)> pastaDaCopia;
    // Around the run: what makes it fail, undone when the run ends.
    std::function<SaidaConsola(const std::function<SaidaConsola()>& correr)> envolver;
};

// For the cases where the folder alone is enough to make the backup fail.
SaidaConsola SemMais(const std::function<SaidaConsola()>& correr)
{
    return correr();
}

// As a full disk: every file the console writes past 64 KB fails, and the
// signal that would end it is ignored; both are inherited by the child.
SaidaConsola ComLimiteDeTamanho(const std::function<SaidaConsola()>& correr)
{
    // Only the soft limit is lowered, so the process may raise it again without privileges. While
    // `correr` runs, the limit binds this test process too, not just the child.
    rlimit antes{};
    getrlimit(RLIMIT_FSIZE, &antes);
    rlimit limite = antes;
    limite.rlim_cur = 64 * 1024;
    // With the signal ignored, a write past the limit returns an error that the program can
    // report, instead of ending it. An ignored signal stays ignored across exec, so the child
    // starts that way.
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limite);
    SaidaConsola saida = correr();
    // The limit is lifted before the signal's old handling comes back, so the later cases run as
    // if nothing had changed.
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);
    return saida;
}

} // namespace

// A backup that could not be taken: the database is not written, it counts
// as failed, no file is left, and the line and the report say why.
TEST(CopiaSegurancaConsola, SemCopiaNadaEEscrito)
{
    // The full-disk case goes through the server, so that the limit falls on the console that
    // writes the backup and not on a database engine running inside it.
    const CasoFalha casos[] = {
        {"a pasta é um ficheiro", false, "não foi possível criar o ficheiro",
         [](const QString& pasta) {
             // The path handed over is that of a plain file, so no backup can be created beneath
             // it.
             const QString ficheiro = QDir(pasta).filePath(QStringLiteral("ocupado"));
             QFile ocupado(ficheiro);
             EXPECT_TRUE(ocupado.open(QIODevice::WriteOnly));
             return ficheiro;
         },
         SemMais},
        {"a pasta não existe", false, "não foi possível criar o ficheiro",
         [](const QString& pasta) { return QDir(pasta).filePath(QStringLiteral("não-existe")); }, SemMais},
        {"o disco enche", true, "não foi possível escrever o ficheiro", [](const QString& pasta) { return pasta; },
         ComLimiteDeTamanho},
    };
    const auto servidor = ServidorTeste::DoAmbiente();
    for (const CasoFalha& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.noServidor && !servidor)
            continue;
        const std::unique_ptr<BasePayroll> base = caso.noServidor
                                                      ? std::make_unique<BasePayroll>(VariantePayroll{}, *servidor)
                                                      : std::make_unique<BasePayroll>();
        // The backup must outgrow the 64 KB limit, or the full-disk case would succeed.
        Encher(*base);
        DefinicoesTeste definicoes;
        if (caso.noServidor)
            definicoes.EscreverUtilizador(RegistryPorTcp(base->Caminho(), servidor->servidor, servidor->password));
        else
            definicoes.ListarBases({base->Caminho()});
        const QStringList antes = Despejo(*base);
        // The report has a folder of its own, so that the listing of the backup folder shows only
        // what the backup left.
        QTemporaryDir relatorios;
        const QString relatorio = relatorios.filePath(QStringLiteral("relatorio.json"));
        QTemporaryDir pasta;
        const QString copias = caso.pastaDaCopia(pasta.path());
        // Taken after the case is prepared: it holds "ocupado" in the first case and is empty in
        // the others. The same listing afterwards means that no partial backup stayed.
        const QStringList presentes = Copias(pasta.path());

        const SaidaConsola consola = caso.envolver([&] {
            return CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--copia-seguranca"), copias,
                                  QStringLiteral("--relatorio"), relatorio});
        });

        // The run reaches its end and gives status 2, since its one database failed.
        EXPECT_EQ(consola.estado, 2) << consola.saida.join(u'\n').toStdString() << consola.erros.toStdString();
        EXPECT_EQ(Despejo(*base), antes);
        EXPECT_EQ(Copias(pasta.path()), presentes);
        const QString motivo = QString::fromUtf8(caso.motivo);
        const QString inicio = QString::fromUtf8("Não foi possível tirar a cópia de segurança de ");
        // One line must hold all three parts: the database's failure, its cause and the statement
        // that nothing was changed.
        EXPECT_TRUE(std::any_of(consola.saida.cbegin(), consola.saida.cend(), [&](const QString& l) {
            return l.startsWith(inicio) && l.contains(motivo) && l.endsWith(QString::fromUtf8("; nada foi alterado."));
        })) << consola.saida.join(u'\n').toStdString();
        const QJsonObject registada = LerRelatorio(relatorio)[QStringLiteral("bases")].toArray()[0].toObject();
        EXPECT_EQ(registada[QStringLiteral("resultado")].toString(), QStringLiteral("falhou"));
        EXPECT_EQ(registada[QStringLiteral("motivo")].toString(), QStringLiteral("copia_falhou"));
        // The report carries the same cause as the console, under the backup's own entry, beside
        // the short code in `motivo`.
        EXPECT_TRUE(
            registada[QStringLiteral("copia_seguranca")].toObject()[QStringLiteral("erro")].toString().contains(motivo))
            << QJsonDocument(registada).toJson().toStdString();
    }
}

// The window's run takes the backup the tool's settings ask for.
TEST(CopiaSegurancaJanela, ADefinicaoDaFerramenta)
{
    BasePayroll base;
    DefinicoesTeste definicoes;
    definicoes.ListarBases({base.Caminho()});
    const QStringList antes = Despejo(base);
    QTemporaryDir pasta;
    const QString copias = pasta.filePath(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(copias));
    // Starts from the settings file that stands beside the console, so the other settings keep the
    // values they have there.
    QFile modelo(FicheiroFerramentaDaConsola());
    ASSERT_TRUE(modelo.open(QIODevice::ReadOnly));
    QByteArray texto = modelo.readAll();
    const QByteArray comentada = QByteArrayLiteral(";CopiaSeguranca=");
    // Without this check, a template that lacks the line would give a position of -1 to the
    // replacement below.
    ASSERT_TRUE(texto.contains(comentada));
    // Replaces from the semicolon up to the line end, which stays. The length is the position of
    // the line end less that of the semicolon: with these at 140 and 100, 40 bytes go. This turns
    // the commented setting into an active one.
    texto.replace(texto.indexOf(comentada), texto.indexOf('\n', texto.indexOf(comentada)) - texto.indexOf(comentada),
                  "CopiaSeguranca=" + copias.toUtf8());
    const QString ini = pasta.filePath(QStringLiteral("atualizar-irs.ini"));
    QFile escrito(ini);
    ASSERT_TRUE(escrito.open(QIODevice::WriteOnly));
    escrito.write(texto);
    // Closing writes out the buffered bytes, so the window reads a complete file.
    escrito.close();

    const AplicarNaJanela janela = AplicarComJanela(1, ini);

    const QStringList ficheiros = Copias(copias);
    ASSERT_EQ(ficheiros.size(), 1) << janela.log.join(u'\n').toStdString();
    const QString caminho = QDir(copias).filePath(ficheiros[0]);
    // The log may show the path with native separators or with forward slashes; either is
    // accepted.
    EXPECT_TRUE(std::any_of(janela.log.cbegin(), janela.log.cend(), [&](const QString& l) {
        return l.startsWith(QString::fromUtf8("Cópia de segurança guardada em ") + QDir::toNativeSeparators(caminho))
               || l.startsWith(QString::fromUtf8("Cópia de segurança guardada em ") + caminho);
    })) << janela.log.join(u'\n').toStdString();
    EXPECT_TRUE(TemConjunto(base));
    // The backup holds the state from before the window's run, checked in the same way as for the
    // console.
    EXPECT_EQ(DespejoRestaurado(caminho), antes);
}

// The pre-flight says where each backup would go, and what the folder
// takes, and makes no file there.
TEST(CopiaSegurancaConsola, AVerificacaoDizOndeEQuanto)
{
    BasePayroll base;
    DefinicoesTeste definicoes;
    definicoes.ListarBases({base.Caminho()});
    QTemporaryDir pasta;
    const QString ausente = pasta.filePath(QStringLiteral("ausente"));
    const qint64 tamanho = QFileInfo(base.Caminho()).size();
    ASSERT_GT(tamanho, 0);
    // The size in the form the program prints it, with 1024 x 1024 bytes to the MB and one
    // decimal: 1572864 bytes give "1.5".
    const QString mb = QString::number(static_cast<double>(tamanho) / (1024.0 * 1024.0), 'f', 1);
    struct Caso {
        QString pasta;
        const char* linhaDaPasta; // UTF-8
    };
    // The second folder doesn't exist, and the run still ends with status 0: the check reports the
    // problem in a line and doesn't fail for it.
    for (const Caso& caso :
         {Caso{pasta.path(), "aceita ficheiros novos; tem "}, Caso{ausente, "não existe ou não é uma pasta"}}) {
        SCOPED_TRACE(caso.pasta.toStdString());
        const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--verificar"),
                                                    QStringLiteral("--copia-seguranca"), caso.pasta});

        EXPECT_EQ(consola.estado, 0) << consola.erros.toStdString();
        // The rest of the backup's name after "payroll-" isn't known here, so this sentence is
        // used in two halves, cut at the bracket.
        const QString prevista =
            QString::fromUtf8("A cópia de segurança iria para %1 (a base de dados ocupa %2 MB).")
                .arg(QDir::toNativeSeparators(QDir(caso.pasta).filePath(QStringLiteral("payroll-"))))
                .arg(mb);
        EXPECT_TRUE(std::any_of(consola.saida.cbegin(), consola.saida.cend(), [&](const QString& l) {
            // The first half ends in "payroll- " and loses its space, so that the real name may go
            // on from there. The second half, from "a base de dados" to the end, must close the
            // line. The folder's path must have no bracket of its own, or the cut would fall
            // inside it.
            return l.startsWith(prevista.section(u'(', 0, 0).chopped(1)) && l.endsWith(prevista.section(u'(', 1));
        })) << consola.saida.join(u'\n').toStdString();
        EXPECT_TRUE(std::any_of(consola.saida.cbegin(), consola.saida.cend(), [&](const QString& l) {
            return l.startsWith(QString::fromUtf8("Pasta das cópias de segurança ")
                                + QDir::toNativeSeparators(caso.pasta) + u':')
                   && l.contains(QString::fromUtf8(caso.linhaDaPasta));
        })) << consola.saida.join(u'\n').toStdString();
        // Both cases look at the parent folder, where neither run may leave a file.
        EXPECT_EQ(Copias(pasta.path()), QStringList());
        EXPECT_FALSE(TemConjunto(base));
    }
}

// Ctrl+C while the backup streams: it ends there, its partial file removed,
// and nothing is written to the database.
TEST(CopiaSegurancaConsola, InterrompidaAMeioNadaFica)
{
    const auto servidor = ServidorTeste::DoAmbiente();
    // The whole test depends on slowing down a network connection, so it can't use the embedded
    // engine.
    if (!servidor)
        GTEST_SKIP() << MotivoSemServidor;
    BasePayroll base({}, *servidor);
    Encher(base);
    // Each of these two statements doubles the table: 300 rows become 600 and then 1200, about 2.4
    // MB of text.
    base.Executar(QStringLiteral("INSERT INTO ENCHIMENTO SELECT ID, TEXTO FROM ENCHIMENTO"));
    base.Executar(QStringLiteral("INSERT INTO ENCHIMENTO SELECT ID, TEXTO FROM ENCHIMENTO"));
    const QStringList antes = Despejo(base);
    // Slowed down, so that the backup is still coming when its first bytes
    // are on the disk.
    ProxyLocal proxy(servidor->servidor.section(u'/', 1).toInt(), 10);
    DefinicoesTeste definicoes;
    // The settings point at the proxy's port on this machine, so all the traffic of the backup
    // passes through it.
    definicoes.EscreverUtilizador(
        RegistryPorTcp(base.Caminho(), QStringLiteral("127.0.0.1/%1").arg(proxy.Porta()), servidor->password));
    QTemporaryDir pasta;
    // Both flags are shared between the watching thread and this one, hence atomic. `acabou` tells
    // the watcher to stop, and `pedida` tells the test that the signal was sent.
    std::atomic<bool> acabou{false};
    std::atomic<bool> pedida{false};
    // Empty until the program starts, because the thread needs the process's id.
    std::optional<std::thread> vigia;

    const SaidaConsola consola = CorrerConsola(
        {QStringLiteral("--todas"), QStringLiteral("--copia-seguranca"), pasta.path()}, {}, {}, [&](qint64 pid) {
            // The id is captured by value, since the parameter is gone once this callback returns.
            // The rest is captured by reference and outlives the thread, which is joined below.
            vigia.emplace([&, pid] {
                while (!acabou) {
                    const QFileInfoList ficheiros = QDir(pasta.path()).entryInfoList(QDir::Files);
                    // A file with bytes in it shows that the backup is under way; an empty one may
                    // only have been created.
                    if (!ficheiros.isEmpty() && ficheiros.first().size() > 0) {
                        // Set before the signal, after which the thread ends, so the program is
                        // interrupted just once.
                        pedida = true;
                        ::kill(static_cast<pid_t>(pid), SIGINT);
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        });
    // Must come before the join: a watcher that never saw a file would otherwise loop for ever.
    acabou = true;
    vigia->join();

    // If the backup ended before the watcher could act, the checks below would say nothing about
    // an interruption.
    ASSERT_TRUE(pedida);
    // Status 3 is that of an interrupted run, distinct from the 2 given when a backup fails.
    EXPECT_EQ(consola.estado, 3) << consola.saida.join(u'\n').toStdString() << consola.erros.toStdString();
    // No file at all may remain, not even the partial one that set off the signal.
    EXPECT_EQ(Copias(pasta.path()), QStringList());
    EXPECT_EQ(Despejo(base), antes);
    EXPECT_FALSE(consola.saida.join(u'\n').contains(QString::fromUtf8("Cópia de segurança guardada")));
}
