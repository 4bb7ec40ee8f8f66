// A Ctrl+C while the real program waits on the server stops it as a signal
// does on Linux: the database in progress fails, the rest are skipped, the
// reason goes to the log and to standard error, the report names the event,
// and the status is 3. The Ctrl+C is a real one, sent to a console that the
// test shares with the program.
#include "CasosNomeados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// The product's databases, in the registry's 32-bit view as the 32-bit
// product writes them, deleted again at the end.
class BasesNoRegisto {
public:
    explicit BasesNoRegisto(const QString& caminhos) { Criar(caminhos); }
    ~BasesNoRegisto()
    {
        HKEY software = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &software)
            == ERROR_SUCCESS) {
            ::RegDeleteTreeW(software, L"NTQ");
            ::RegCloseKey(software);
        }
    }
    BasesNoRegisto(const BasesNoRegisto&) = delete;
    BasesNoRegisto& operator=(const BasesNoRegisto&) = delete;

private:
    static void Criar(const QString& caminhos)
    {
        HKEY chave = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\NTQ\\Tarvo\\M\u00f3dulos\\V\\BaseDados", 0, nullptr, 0,
                                    KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &chave, nullptr),
                  ERROR_SUCCESS);
        Escrever(chave, L"Caminho", caminhos);
        Escrever(chave, L"FBU", QStringLiteral("SYSDBA"));
        ::RegCloseKey(chave);
    }

    static void Escrever(HKEY chave, const wchar_t* nome, const QString& valor)
    {
        ASSERT_EQ(::RegSetValueExW(chave, nome, 0, REG_SZ, reinterpret_cast<const BYTE*>(valor.utf16()),
                                   static_cast<DWORD>((valor.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
};

// The test's own console, which the program shares; the test lives through
// the Ctrl+C that it sends to both.
BOOL WINAPI FicarAoCtrlC(DWORD evento)
{
    return evento == CTRL_C_EVENT;
}

void ConsolaPartilhada()
{
    ::FreeConsole();
    ASSERT_TRUE(::AllocConsole()) << ::GetLastError();
    ASSERT_TRUE(::SetConsoleCtrlHandler(FicarAoCtrlC, TRUE));
}

// A line as the program writes it to a pipe, even with a console: UTF-8.
QByteArray NaConsola(const QString& linha)
{
    return linha.toUtf8();
}

QList<QByteArray> Linhas(QByteArray bytes)
{
    QList<QByteArray> linhas = bytes.replace("\r\n", "\n").split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

struct CasoModo {
    const char* nome;
    bool verificar;
    const char* mensagem;          // the stop, before the second database
    const char* resultadoPrimeira; // of the database that waited
};

class CtrlCNaConsola : public ::testing::TestWithParam<CasoModo> {};

TEST_P(CtrlCNaConsola, AMeioDaLigacaoEstado3ERelatorio)
{
    ASSERT_NO_FATAL_FAILURE(ConsolaPartilhada());
    const QString primeira = QStringLiteral("C:\\Tarvo\\empresa1.fdb");
    const QString segunda = QStringLiteral("C:\\Tarvo\\empresa2.fdb");
    const BasesNoRegisto bases(primeira + u';' + segunda);
    QTemporaryDir pasta;
    const QString relatorio = QDir::toNativeSeparators(pasta.filePath(QStringLiteral("r.json")));

    const std::wstring nomeEspera = L"Local\\atualizar-irs-espera-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE aEspera = ::CreateEventW(nullptr, TRUE, FALSE, nomeEspera.c_str());
    ASSERT_NE(aEspera, nullptr);

    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PATH"), QDir::toNativeSeparators(QStringLiteral(CLIENTE_A_ESPERA)) + u';'
                                                + ambiente.value(QStringLiteral("PATH")));
    ambiente.insert(QStringLiteral("ATUALIZAR_IRS_CLIENTE_A_ESPERA"), QString::fromStdWString(nomeEspera));
    processo.setProcessEnvironment(ambiente);
    // In this console, not in a new one of its own without a window.
    processo.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* argumentos) { argumentos->flags &= ~CREATE_NO_WINDOW; });
    QStringList argumentos{QStringLiteral("--todas"), QStringLiteral("--relatorio"), relatorio};
    if (GetParam().verificar)
        argumentos << QStringLiteral("--verificar");
    processo.start(QStringLiteral(CONSOLA), argumentos);
    ASSERT_TRUE(processo.waitForStarted());

    // Until the client waits, or the program ends before it gets there.
    const HANDLE programa = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processo.processId()));
    ASSERT_NE(programa, nullptr);
    const HANDLE objetos[] = {aEspera, programa};
    const DWORD espera = ::WaitForMultipleObjects(2, objetos, FALSE, 120000);
    ::CloseHandle(programa);
    ::CloseHandle(aEspera);
    ASSERT_EQ(espera, WAIT_OBJECT_0) << processo.readAllStandardError().toStdString();
    ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << ::GetLastError();
    ASSERT_TRUE(processo.waitForFinished(120000));

    const QString mensagem = QString::fromUtf8(GetParam().mensagem).arg(segunda);
    EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processo.exitCode(), 3);
    const QList<QByteArray> saida = Linhas(processo.readAllStandardOutput());
    ASSERT_FALSE(saida.isEmpty());
    EXPECT_EQ(saida.last(), NaConsola(mensagem));
    EXPECT_EQ(Linhas(processo.readAllStandardError()), QList<QByteArray>{NaConsola(mensagem)});

    QFile f(relatorio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject r = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(r[QStringLiteral("interrompida_por")].toString(), QStringLiteral("CTRL_C_EVENT"));
    EXPECT_EQ(r[QStringLiteral("codigo_saida")].toInt(), 3);
    const QJsonArray relatadas = r[QStringLiteral("bases")].toArray();
    ASSERT_EQ(relatadas.size(), 2);
    EXPECT_EQ(relatadas[0].toObject()[QStringLiteral("caminho")].toString(), primeira);
    EXPECT_EQ(relatadas[0].toObject()[QStringLiteral("resultado")].toString(),
              QString::fromLatin1(GetParam().resultadoPrimeira));
    EXPECT_EQ(relatadas[1].toObject()[QStringLiteral("resultado")].toString(), QStringLiteral("ignorada"));
}

INSTANTIATE_TEST_SUITE_P(
    Modos, CtrlCNaConsola,
    ::testing::Values(CasoModo{"Atualizacao", false, "Atualização interrompida antes da Base de Dados [%1].", "falhou"},
                      CasoModo{"Verificacao", true, "Verificação interrompida antes da Base de Dados [%1].",
                               "falharia"}),
    NomeDoCaso);

// Where the report may go, with the Windows forms of a file's identity and
// of a device: a hard link to a listed database and another file are
// refused before any database, NUL is written in place.
struct CasoRelatorio {
    const char* nome;
    const char* escolha; // --todas, or a --base that is not listed
    const char* destino; // <ligacao>: a hard link to the database; <outro>: a file of text
    const char* linha;   // standard error, with <relatorio> and <base>
};

class RelatorioNoWindows : public ::testing::TestWithParam<CasoRelatorio> {};

TEST_P(RelatorioNoWindows, NadaDestruido)
{
    // Its code page is the program's.
    ASSERT_NO_FATAL_FAILURE(ConsolaPartilhada());
    QTemporaryDir pasta;
    const QString base = QDir::toNativeSeparators(pasta.filePath(QStringLiteral("empresa1.fdb")));
    const QString outro = QDir::toNativeSeparators(pasta.filePath(QStringLiteral("notas.txt")));
    {
        QFile f(outro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("notas\r\n");
        QFile b(base);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    }
    const QString ligacao = QDir::toNativeSeparators(pasta.filePath(QStringLiteral("r.json")));
    ASSERT_TRUE(::CreateHardLinkW(reinterpret_cast<const wchar_t*>(ligacao.utf16()),
                                  reinterpret_cast<const wchar_t*>(base.utf16()), nullptr));
    const BasesNoRegisto bases(base);
    const QString relatorio = QString::fromUtf8(GetParam().destino)
                                  .replace(QStringLiteral("<ligacao>"), ligacao)
                                  .replace(QStringLiteral("<outro>"), outro);

    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PATH"), QDir::toNativeSeparators(QStringLiteral(CLIENTE_A_ESPERA)) + u';'
                                                + ambiente.value(QStringLiteral("PATH")));
    processo.setProcessEnvironment(ambiente);
    processo.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* argumentos) { argumentos->flags &= ~CREATE_NO_WINDOW; });
    processo.start(QStringLiteral(CONSOLA), QString::fromUtf8(GetParam().escolha).split(u' ')
                                                << QStringLiteral("--relatorio") << relatorio);
    ASSERT_TRUE(processo.waitForFinished(120000));

    EXPECT_EQ(processo.exitCode(), 2);
    const QString linha = QString::fromUtf8(GetParam().linha)
                              .replace(QStringLiteral("<relatorio>"), relatorio)
                              .replace(QStringLiteral("<base>"), base);
    const QByteArray erros = processo.readAllStandardError();
    EXPECT_EQ(Linhas(erros), QList<QByteArray>{NaConsola(linha)}) << erros.toStdString();
    EXPECT_TRUE(processo.readAllStandardOutput().isEmpty());
    EXPECT_EQ(QFileInfo(base).size(), 0);
    QFile f(outro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("notas\r\n"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("empresa1.fdb"), QStringLiteral("notas.txt"), QStringLiteral("r.json")}));
}

INSTANTIATE_TEST_SUITE_P(
    Destinos, RelatorioNoWindows,
    ::testing::Values(CasoRelatorio{"LigacaoFisicaDaBase", "--todas", "<ligacao>",
                                    "ERRO: Não foi possível criar o relatório <relatorio>: é a Base de Dados <base>, "
                                    "listada nas definições"},
                      CasoRelatorio{"OutroFicheiro", "--todas", "<outro>",
                                    "ERRO: Não foi possível criar o relatório <relatorio>: já existe e não é um "
                                    "relatório desta ferramenta"},
                      // The run stops before any database; its report goes to NUL in place.
                      CasoRelatorio{"Nul", "--base C:\\nao-listada.fdb", "NUL",
                                    "ERRO: A base de dados C:\\nao-listada.fdb não está listada nas definições."}),
    NomeDoCaso);

// A client that can't be loaded is one message before any database, with
// what to install: none found, or a 64-bit one beside the 32-bit program.
// The program runs from a folder of its own, the fake client beside it.
struct CasoCliente {
    const char* nome;
    const char* pasta; // of the fake FBClient.DLL; empty: none beside it
    const char* erro;  // LoadLibrary's, and what the message adds to it
};

class ClienteNaoCarregado : public ::testing::TestWithParam<CasoCliente> {};

TEST_P(ClienteNaoCarregado, UmaMensagemEEstado2)
{
    QTemporaryDir pasta;
    const QString programa = pasta.filePath(QStringLiteral("atualizar-irs-consola.exe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CONSOLA), programa));
    if (*GetParam().pasta != '\0') {
        ASSERT_TRUE(QFile::copy(QStringLiteral(CLIENTES) + u'/' + QString::fromLatin1(GetParam().pasta)
                                    + QStringLiteral("/FBClient.DLL"),
                                pasta.filePath(QStringLiteral("FBClient.DLL"))));
    }
    const QString base = QDir::toNativeSeparators(pasta.filePath(QStringLiteral("empresa1.fdb")));
    const BasesNoRegisto bases(base + u';' + base + QStringLiteral("-2.fdb"));

    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // No client of the tests' on the way (Qt's folders stay).
    QStringList caminhos = ambiente.value(QStringLiteral("PATH")).split(u';');
    caminhos.removeIf(
        [](const QString& c) { return c.contains(QStringLiteral("clientes-windows"), Qt::CaseInsensitive); });
    ambiente.insert(QStringLiteral("PATH"), caminhos.join(u';'));
    processo.setProcessEnvironment(ambiente);
    processo.start(programa, {QStringLiteral("--todas")});
    ASSERT_TRUE(processo.waitForFinished(120000));

    EXPECT_EQ(processo.exitCode(), 2);
    EXPECT_TRUE(processo.readAllStandardOutput().isEmpty());
    const QList<QByteArray> erros = Linhas(processo.readAllStandardError());
    ASSERT_EQ(erros.size(), 1) << erros.join('\n').toStdString();
    const QString linha = QString::fromUtf8(erros[0]);
    EXPECT_TRUE(linha.startsWith(
        QString::fromUtf8(
            "ERRO: Não foi possível carregar a biblioteca cliente do Firebird \"FBClient.DLL\": LoadLibrary falhou com o "
            "erro ")
        + QString::fromUtf8(GetParam().erro)))
        << linha.toStdString();
    EXPECT_TRUE(linha.endsWith(QString::fromUtf8(
        ". Nenhuma base de dados foi tocada. Instale o cliente Firebird de 32 bits (o instalador do Firebird para "
        "Windows de 32 bits, opção \"Client\", ou copie o seu fbclient.dll de 32 bits para a pasta do programa com o "
        "nome FBClient.DLL).")))
        << linha.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Clientes, ClienteNaoCarregado,
                         ::testing::Values(CasoCliente{"Nenhum", "", "126"},
                                           CasoCliente{"De64Bits", "x86_64",
                                                       "193 (o FBClient.DLL encontrado não é de 32 bits)"}),
                         NomeDoCaso);

} // namespace
