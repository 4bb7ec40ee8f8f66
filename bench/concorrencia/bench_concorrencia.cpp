// Pairs of atualizar-irs-consola runs on one fresh database each, the second
// started 0 to 300 ms after the first (evenly spread over the pairs), both
// through one proxy that delays each direction (ProxyLocal):
//   bench_concorrencia <payroll template> <pairs> <delay ms> [console program]
// with the test server's variables (FB_TESTE_SERVIDOR, FB_TESTE_PASSWORD,
// FB_TESTE_PASTA). A pair is clean when one run installs the set, the other
// refuses before writing ("outra atualização" or "já existe"), and the
// database ends complete, once. Prints each pair that is not, and a summary.
#include "DefinicoesConsola.h"
#include "ProxyLocal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

struct Corrida {
    int estado = -1;
    QString saida;
};

void Iniciar(QProcess& processo, const QString& programa, const QString& pasta)
{
    processo.setProcessEnvironment(AmbienteDefinicoesConsola(pasta));
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, {QStringLiteral("--todas")});
    processo.waitForStarted();
}

Corrida Terminar(QProcess& processo)
{
    processo.waitForFinished(300000);
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAll())};
}

// The set's header rows and the legacy rows of 2026, read directly from the
// server; -1 when isql-fb fails.
std::pair<long, long> Linhas(const QString& servidor, const QString& caminho, const QString& password)
{
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                           QStringLiteral("-password"), password, servidor + u':' + caminho});
    isql.waitForStarted();
    isql.write("SET HEADING OFF;\nSELECT COUNT(*) FROM V_IRS2 WHERE ID_TBLIRS2_IRS = 2026011;\n"
               "SELECT COUNT(*) FROM V_IRS WHERE AA_CIVIL_IRS = 2026;\n");
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
    QList<long> numeros;
    for (const QByteArray& linha : isql.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const long n = linha.trimmed().toLong(&ok);
        if (ok)
            numeros << n;
    }
    return numeros.size() == 2 ? std::pair{numeros[0], numeros[1]} : std::pair{-1L, -1L};
}

bool Instalou(const Corrida& c)
{
    return c.estado == 0 && c.saida.contains(QStringLiteral("Base de Dados atualizada com sucesso."));
}

// A run that met the set already complete ends with status 0 as well: what
// tells it apart is that it wrote nothing.
bool Recusou(const Corrida& c)
{
    return !Instalou(c)
        && (c.saida.contains(QString::fromUtf8("Está em curso outra atualização"))
            || c.saida.contains(QString::fromUtf8("já existe")));
}

bool Bruto(const Corrida& c)
{
    return c.saida.contains(QStringLiteral("lock conflict"), Qt::CaseInsensitive)
        || c.saida.contains(QStringLiteral("deadlock"), Qt::CaseInsensitive);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s <modelo payroll> <pares> <atraso ms> [consola]\n", argv[0]);
        return 2;
    }
    const QString modelo = QString::fromLocal8Bit(argv[1]);
    const int pares = std::atoi(argv[2]);
    const int atraso = std::atoi(argv[3]);
    // Another build's program (with its atualizar-irs.ini beside it), to
    // compare two versions.
    const QString programa = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral(CONSOLA);
    const QString servidor = qEnvironmentVariable("FB_TESTE_SERVIDOR");
    const QString password = qEnvironmentVariable("FB_TESTE_PASSWORD");
    const QString pastaServidor = qEnvironmentVariable("FB_TESTE_PASTA");
    if (servidor.isEmpty() || password.isEmpty() || pastaServidor.isEmpty() || pares < 2) {
        std::fprintf(stderr, "needs FB_TESTE_SERVIDOR, FB_TESTE_PASSWORD, FB_TESTE_PASTA and at least 2 pairs\n");
        return 2;
    }
    const int porta = servidor.section(u'/', 1).toInt();
    ProxyLocal proxy(porta ? porta : 3050, atraso);
    const QString caminho = QDir(pastaServidor).filePath(QStringLiteral("bench_concorrencia.fdb"));

    int limpos = 0, brutos = 0, outros = 0, porOutraAtualizacao = 0, porJaExiste = 0, ganhouASegunda = 0;
    for (int i = 0; i < pares; ++i) {
        const int desvioMs = 300 * i / (pares - 1);
        QFile::remove(caminho);
        QTemporaryDir pasta;
        if (!QFile::copy(modelo, caminho) || !EscreverDefinicoesConsola(pasta.path(), {caminho}, proxy.Porta(), password.toLatin1())) {
            std::fprintf(stderr, "could not prepare pair %d\n", i);
            return 1;
        }
        QProcess primeiro, segundo;
        Iniciar(primeiro, programa, pasta.path());
        QThread::msleep(static_cast<unsigned long>(desvioMs));
        Iniciar(segundo, programa, pasta.path());
        const Corrida a = Terminar(primeiro);
        const Corrida b = Terminar(segundo);
        const auto [conjuntos, legado] = Linhas(servidor, caminho, password);

        const bool umInstalou = Instalou(a) != Instalou(b);
        const Corrida& perdedora = Instalou(a) ? b : a;
        if (Bruto(a) || Bruto(b)) {
            ++brutos;
        } else if (umInstalou && Recusou(perdedora) && conjuntos == 1 && legado == 60) {
            ++limpos;
            ganhouASegunda += Instalou(b);
            if (perdedora.saida.contains(QString::fromUtf8("outra atualização")))
                ++porOutraAtualizacao;
            else
                ++porJaExiste;
            continue;
        } else {
            ++outros;
        }
        std::printf("pair %d (%d ms): first %d, second %d, set rows %ld, legacy rows %ld\n--- first\n%s--- second\n%s\n",
                    i, desvioMs, a.estado, b.estado, conjuntos, legado, a.saida.toUtf8().constData(),
                    b.saida.toUtf8().constData());
    }
    QFile::remove(caminho);
    std::printf("%d pairs, %d ms per direction, offsets 0-300 ms: %d clean (%d refused as another update, %d as "
                "already there; the second run installed in %d), %d with the engine's raw lock conflict, %d other\n",
                pares, atraso, limpos, porOutraAtualizacao, porJaExiste, ganhouASegunda, brutos, outros);
    return brutos + outros == 0 ? 0 : 1;
}
