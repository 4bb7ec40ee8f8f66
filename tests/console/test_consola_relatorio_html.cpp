// --relatorio FICHEIRO.html: the page of a real run, read back by a parser
// and by a real browser (Debian's Chromium, headless) when there is one.
#include "BasePayroll.h"
#include "DefinicoesTeste.h"
#include "ImprimirQString.h"
#include "PaginaRelatorio.h"
#include "ProcessoConsola.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

VariantePayroll Empresa(const char* nome)
{
    VariantePayroll v;
    v.nomeEmpresa = QString::fromUtf8(nome);
    return v;
}

// The ampersand has to go first: done last, it would turn the &lt; just made into &amp;lt;. So
// "A&B <script>" becomes "A&amp;B &lt;script&gt;". Quotes stay as they are, because a browser
// doesn't escape them when it writes out text.
QString EscapadoComoODom(QString texto)
{
    return texto.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

// A run over three databases, the second out of reach, the third with a
// company name that would be markup.
class PaginaDeUmaExecucao : public ::testing::Test {
protected:
    // Runs before each test of the class, so every test gets databases, settings and a console run
    // of its own and doesn't depend on the order of the tests.
    void SetUp() override
    {
        definicoes_.ListarBases({primeira_.Caminho(), inalcancavel_, hostil_.Caminho()});
        consola_ = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), Ficheiro()});
    }

    QString Ficheiro() const { return pasta_.filePath(QString::fromUtf8("relatório.html")); }

    // The order of the members matters, since C++ initialises them as declared: inalcancavel_
    // needs primeira_, and caminhos_ needs all three paths.
    BasePayroll primeira_{Empresa("Construções Açorianas, Lda.")};
    BasePayroll hostil_{Empresa("A&B <script>alert(1)</script>")};
    const QString inalcancavel_ = primeira_.Caminho() + QStringLiteral(".nao-existe");
    DefinicoesTeste definicoes_;
    QTemporaryDir pasta_;
    SaidaConsola consola_;

    const QStringList caminhos_{primeira_.Caminho(), inalcancavel_, hostil_.Caminho()};
    // What the page must show, not what the JSON report holds: where that has null, the page has a
    // text in brackets.
    const QStringList empresas_{QString::fromUtf8("Construções Açorianas, Lda."),
                                QString::fromUtf8("(não foi possível ler)"),
                                QStringLiteral("A&B <script>alert(1)</script>")};
    const QStringList resultados_{QStringLiteral("atualizada"), QStringLiteral("falhou"), QStringLiteral("atualizada")};
};

TEST_F(PaginaDeUmaExecucao, UmaLinhaPorBaseComOQueACorridaEscreveu)
{
    // Stops here if the run itself went wrong, with the console's errors, so that the checks on
    // the page don't fail for another reason.
    ASSERT_EQ(consola_.estado, 1) << consola_.erros.toStdString();
    EXPECT_EQ(QDir(pasta_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QString::fromUtf8("relatório.html")});
    QFile ficheiro(Ficheiro());
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    const PaginaRelatorio pagina = LerPaginaRelatorio(ficheiro.readAll());
    ASSERT_TRUE(pagina.erro.isEmpty()) << pagina.erro.toStdString();
    EXPECT_TRUE(pagina.proibidos.isEmpty()) << pagina.proibidos.join(u' ').toStdString();
    EXPECT_EQ(pagina.dados.value(QString::fromUtf8("Código de saída")), QStringLiteral("1"));
    EXPECT_EQ(pagina.resumo.value(QStringLiteral("atualizada")), 2);
    EXPECT_EQ(pagina.resumo.value(QStringLiteral("falhou")), 1);

    ASSERT_EQ(pagina.bases.size(), 3);
    QStringList linhas;
    for (qsizetype i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pagina.bases[i].celulas.value(QStringLiteral("caminho")), caminhos_[i]);
        // The parser has undone the escaping, so the hostile name must come back exactly as it was
        // given, angle brackets included.
        EXPECT_EQ(pagina.bases[i].celulas.value(QStringLiteral("empresa")), empresas_[i]);
        EXPECT_EQ(pagina.bases[i].resultado, resultados_[i]);
        linhas << pagina.bases[i].linhas;
    }
    EXPECT_TRUE(
        pagina.bases[1].celulas.value(QStringLiteral("motivo")).contains(QStringLiteral("No such file or directory")));
    // As in the JSON report, the lines in the page must add up to standard output in the same
    // order.
    EXPECT_EQ(linhas + pagina.linhasGerais, consola_.saida);
}

// The README's test command installs Chromium; elsewhere this is skipped.
TEST_F(PaginaDeUmaExecucao, ONavegadorDesenhaAsLinhas)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "no chromium here";
    ASSERT_EQ(consola_.estado, 1) << consola_.erros.toStdString();
    // A profile of its own keeps the browser away from the user's settings and from another
    // instance already running.
    QTemporaryDir perfil;
    const QString imagem = pasta_.filePath(QStringLiteral("pagina.png"));
    // Runs the browser once on the page with the shared options plus those asked for. It returns
    // false on a timeout, a crash or a nonzero exit code, and fills saida only if the browser
    // finished in time.
    const auto correr = [&](const QStringList& pedido, QByteArray& saida) {
        QStringList argumentos{QStringLiteral("--headless"),
                               QStringLiteral("--disable-gpu"),
                               QStringLiteral("--disable-quic"),
                               QStringLiteral("--no-first-run"),
                               QStringLiteral("--disable-background-networking"),
                               QStringLiteral("--disable-component-update"),
                               QStringLiteral("--disable-sync"),
                               QStringLiteral("--user-data-dir=") + perfil.path()};
        // Chromium refuses to start as root with its sandbox on, as happens in a container.
        if (geteuid() == 0)
            argumentos << QStringLiteral("--no-sandbox");
        QProcess navegador;
        navegador.start(chromium, argumentos + pedido + QStringList{QUrl::fromLocalFile(Ficheiro()).toString()});
        if (!navegador.waitForFinished(60000)) {
            // After the kill it waits again, so that the process has ended before its QProcess
            // object is destroyed.
            navegador.kill();
            navegador.waitForFinished();
            return false;
        }
        saida = navegador.readAllStandardOutput();
        // The exit code means something only after a normal exit, so that is checked first.
        return navegador.exitStatus() == QProcess::NormalExit && navegador.exitCode() == 0;
    };

    QByteArray saida;
    ASSERT_TRUE(correr({QStringLiteral("--window-size=1240,1754"), QStringLiteral("--screenshot=") + imagem}, saida));
    QFile png(imagem);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // Enough for the size: 8 bytes of signature, 4 of chunk length, 4 of chunk type, then the
    // width at 16 and the height at 20, 4 bytes each.
    const QByteArray cabecalho = png.read(24);
    ASSERT_TRUE(cabecalho.startsWith("\x89PNG\r\n\x1a\n"));
    // IHDR: width and height, big-endian, right after the signature's chunk header.
    const auto medida = [&cabecalho](int inicio) {
        // The casts matter where char is signed. The width 1240 is stored as 00 00 04 D8, giving 4
        // * 256 + 216; without the cast D8 would count as -40 and spoil the result.
        return (static_cast<unsigned char>(cabecalho[inicio]) << 24)
               | (static_cast<unsigned char>(cabecalho[inicio + 1]) << 16)
               | (static_cast<unsigned char>(cabecalho[inicio + 2]) << 8)
               | static_cast<unsigned char>(cabecalho[inicio + 3]);
    };
    // The picture has the size asked for with --window-size, which shows that the browser really
    // drew the page.
    EXPECT_EQ(medida(16), 1240);
    EXPECT_EQ(medida(20), 1754);

    // A second start of the browser, this time writing out the document as it stands after
    // parsing.
    ASSERT_TRUE(correr({QStringLiteral("--dump-dom")}, saida));
    const QString dom = QString::fromUtf8(saida);
    EXPECT_FALSE(dom.contains(QStringLiteral("<script"))) << "the company name stayed text";
    for (qsizetype i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The text is escaped as the browser writes it out, so the whole cell can be compared,
        // tags included.
        EXPECT_TRUE(dom.contains(QStringLiteral("<td class=\"caminho\">%1</td>").arg(EscapadoComoODom(caminhos_[i]))));
        // Ties the result, the row number (counted from 1) and the company together in one piece
        // of markup. For the second database, whose company couldn't be read, it expects the start
        // of the nulo span in place of a name.
        EXPECT_TRUE(dom.contains(
            QStringLiteral("data-resultado=\"%1\"><tr><td class=\"numero\">%2</td><td class=\"empresa\">%3")
                .arg(resultados_[i], QString::number(i + 1),
                     i == 1 ? QStringLiteral("<span class=\"nulo\">") : EscapadoComoODom(empresas_[i]))));
    }
}

} // namespace
