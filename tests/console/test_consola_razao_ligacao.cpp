// A database that can't be opened: after "Erro ao ligar à Base de Dados [p]"
// comes the client's reason, on standard output and in the report's lines of
// that database, so that an administrator can act on it.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "DefinicoesTeste.h"
#include "ImprimirQString.h"
#include "PortaLocal.h"
#include "ProcessoConsola.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Each value is one way to make the database impossible to open. The first four are local paths,
// set up on disk and handed over with ListarBases. PasswordErrada and PortaFechada go over TCP,
// through registry settings written by the case itself.
enum class Alvo { NaoEBaseDados, ZeroBytes, Pasta, EmFaltaNumaPastaComAcentos, PasswordErrada, PortaFechada };

struct CasoRazao {
    const char* nome;
    Alvo alvo;
    // May span several lines, split by \n, because the test joins the reason's lines with \n
    // before it searches them.
    const char* palavras; // what the reason must say
};

class RazaoDaLigacao : public ::testing::TestWithParam<CasoRazao> {};

// One run of the console for each case: the switch sets up the target, the console runs over that
// one database, and the reason cut out of standard output is then compared with the lines in the
// report.
TEST_P(RazaoDaLigacao, ALinhaEDepoisARazaoNaSaidaENoRelatorio)
{
    const CasoRazao& caso = GetParam();
    const auto servidor = ServidorTeste::DoAmbiente();
    // Both TCP cases need the test server's settings: PortaFechada never reaches that server, but
    // it still puts the server's password in its registry text. The local cases run without a
    // server.
    const bool porTcp = caso.alvo == Alvo::PasswordErrada || caso.alvo == Alvo::PortaFechada;
    if (porTcp && !servidor)
        GTEST_SKIP() << MotivoSemServidor;

    QTemporaryDir pasta;
    DefinicoesTeste definicoes;
    // The database and the closed port are declared outside the switch, so that what a case
    // creates is still alive when the console runs further down.
    std::unique_ptr<BasePayroll> base;
    std::optional<PortaLocal> fechada;
    QString caminho;
    switch (caso.alvo) {
    case Alvo::NaoEBaseDados: {
        caminho = pasta.filePath(QStringLiteral("notas.fdb"));
        // The file is local to this block, so it is closed and its bytes are on disk before the
        // console opens it.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Has a size but no valid content, which sets this case apart from ZeroBytes: the client
        // must complain about the content and not about the length.
        f.write(QByteArray(16384, 'x'));
        break;
    }
    case Alvo::ZeroBytes: {
        caminho = pasta.filePath(QStringLiteral("vazia.fdb"));
        QFile f(caminho);
        // Opening for writing is enough to create the file; nothing is written, so its size stays
        // 0.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        break;
    }
    case Alvo::Pasta:
        caminho = pasta.filePath(QStringLiteral("pasta.fdb"));
        ASSERT_TRUE(QDir().mkdir(caminho));
        break;
    case Alvo::EmFaltaNumaPastaComAcentos:
        // Only the folder is created, the file inside it is not. With accents in both names, the
        // case also shows that the path comes back intact in the client's reason.
        ASSERT_TRUE(QDir(pasta.path()).mkdir(QString::fromUtf8("Gestão")));
        caminho = pasta.filePath(QString::fromUtf8("Gestão/não-existe.fdb"));
        break;
    case Alvo::PasswordErrada:
        base = std::make_unique<BasePayroll>(VariantePayroll{}, *servidor);
        caminho = base->Caminho();
        // The suffix makes the password differ from the right one whatever that is, while path and
        // server stay correct, so the login is the one thing that can fail.
        definicoes.EscreverUtilizador(RegistryPorTcp(caminho, servidor->servidor, servidor->password + "-errada"));
        break;
    case Alvo::PortaFechada:
        fechada.emplace(PortaLocal::Comportamento::Recusa);
        caminho = QStringLiteral("/srv/tarvo/empresa.fdb");
        definicoes.EscreverUtilizador(
            RegistryPorTcp(caminho, QStringLiteral("127.0.0.1/%1").arg(fechada->Porta()), servidor->password));
        break;
    }
    if (!porTcp)
        definicoes.ListarBases({caminho});
    const QString relatorio = pasta.filePath(QStringLiteral("r.json"));

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), relatorio});

    // The only database failed, so the state is 2. A run where some databases succeed and others
    // fail ends with 1, as the report tests show.
    EXPECT_EQ(consola.estado, 2);
    const QString linha = QString::fromUtf8("Erro ao ligar à Base de Dados [%1]").arg(caminho);
    const QStringList saida = SemResumoDeFalhas(consola.saida);
    const qsizetype i = saida.indexOf(linha);
    ASSERT_GE(i, 0) << saida.join(u'\n').toStdString();
    // Its lines as the client gives them, then the summary.
    const QStringList razao = saida.mid(i + 1, saida.size() - i - 2);
    ASSERT_FALSE(razao.isEmpty()) << saida.join(u'\n').toStdString();
    // Joined again with \n so that an expected text of several lines, as in
    // EmFaltaNumaPastaComAcentos, can match across them.
    EXPECT_TRUE(razao.join(u'\n').contains(QString::fromUtf8(caso.palavras))) << razao.join(u'\n').toStdString();
    EXPECT_EQ(saida.last(), QStringLiteral("Nenhuma Base de Dados foi atualizada com sucesso."));

    QFile f(relatorio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray bases = QJsonDocument::fromJson(f.readAll()).object()[QStringLiteral("bases")].toArray();
    ASSERT_EQ(bases.size(), 1);
    EXPECT_EQ(bases[0].toObject()[QStringLiteral("motivo")].toString(), QStringLiteral("ligacao"));
    QStringList linhas;
    for (const QJsonValue& v : bases[0].toObject()[QStringLiteral("linhas")].toArray())
        linhas << v.toString();
    // Compared as a whole list: the database's own line, the error line, then the same reason
    // lines as on standard output, in the same order and with nothing added.
    EXPECT_EQ(linhas, (QStringList{LinhaDaBase(caminho), linha} + razao));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RazaoDaLigacao,
    ::testing::Values(CasoRazao{"NaoEBaseDados", Alvo::NaoEBaseDados, "not a valid database"},
                      CasoRazao{"ZeroBytes", Alvo::ZeroBytes, "File size is less than expected"},
                      CasoRazao{"Pasta", Alvo::Pasta, "Is a directory"},
                      CasoRazao{"EmFaltaNumaPastaComAcentos", Alvo::EmFaltaNumaPastaComAcentos,
                                "Gestão/não-existe.fdb\"\nError while trying to open file\nNo such file or directory"},
                      CasoRazao{"PasswordErrada", Alvo::PasswordErrada, "user name and password are not defined"},
                      CasoRazao{"PortaFechada", Alvo::PortaFechada, "Failed to establish a connection."}),
    NomeDoCaso);

// A refused login names where the password was read, never the password.
struct CasoOrigem {
    const char* nome;
    // When false, an empty FBP is written to the registry text, which makes the tool fall back on
    // its own password.
    bool comFbp; // a wrong FBP; without it, the tool's PasswordPredefinida
};

class OrigemDaPassword : public ::testing::TestWithParam<CasoOrigem> {};

// Both cases end in a refused login against a real server; what changes is the place the message
// has to name as the source of the password.
TEST_P(OrigemDaPassword, NomeadaNoLoginRecusado)
{
    const auto servidor = ServidorTeste::DoAmbiente();
    if (!servidor)
        GTEST_SKIP() << MotivoSemServidor;
    const BasePayroll base(VariantePayroll{}, *servidor);
    DefinicoesTeste definicoes;
    // Built from the right password, so it is certain to be wrong and is a distinct text to search
    // for in the output.
    const QByteArray errada = servidor->password + "-errada";
    definicoes.EscreverUtilizador(
        RegistryPorTcp(base.Caminho(), servidor->servidor, GetParam().comFbp ? errada : QByteArray()));

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas")});

    EXPECT_EQ(consola.estado, 2);
    const QString origem =
        GetParam().comFbp
            ? QString::fromUtf8("do valor FBP em ")
            : QString::fromUtf8(
                "da PasswordPredefinida da secção [Ligacao] de atualizar-irs.ini (FBP falta ou está vazio)");
    // filter keeps the lines that contain this text. A single match shows both that the message
    // came once and that it named the expected source.
    const QStringList linhas = consola.saida.filter(QString::fromUtf8("O servidor recusou o utilizador SYSDBA com a "
                                                                      "palavra-passe lida ")
                                                    + origem);
    EXPECT_EQ(linhas.size(), 1) << consola.saida.join(u'\n').toStdString();
    // value(0) gives an empty string when nothing matched, so the test fails here without reading
    // past the list. For a wrong FBP the line must end with the registry file's path and the
    // advice; otherwise the argument is empty and the ending starts at the semicolon.
    EXPECT_TRUE(linhas.value(0).endsWith(
        QString::fromUtf8("%1; corrija-a aí (a palavra-passe não é mostrada).")
            .arg(GetParam().comFbp ? QStringLiteral("/utilizador/NTQ/registry.reg") : QString())))
        << linhas.value(0).toStdString();
    // Searched in the whole of standard output and then in standard error, not just in the line
    // about the login.
    EXPECT_FALSE(consola.saida.join(u'\n').contains(QString::fromLatin1(errada)));
    EXPECT_FALSE(consola.erros.contains(QString::fromLatin1(errada)));
}

INSTANTIATE_TEST_SUITE_P(Casos, OrigemDaPassword,
                         ::testing::Values(CasoOrigem{"FbpErrada", true}, CasoOrigem{"PasswordPredefinida", false}),
                         NomeDoCaso);

} // namespace
