// atualizar-irs-consola --todas over fresh databases on the test server,
// through a proxy that delays each direction, with --paralelo 1, 4 and 8
// taking turns; whole processes, medians, and each against --paralelo 1:
//   bench_paralelo <payroll template> <databases> <runs> <delay ms>...
// with the test server's variables (FB_TESTE_SERVIDOR, FB_TESTE_PASSWORD,
// FB_TESTE_PASTA). A run counts only when it exits 0 and its report has
// every database updated. With COPIA_SEGURANCA=1, each run takes the
// backups too (--copia-seguranca, into a folder of its own). Prints a
// Markdown table.
#include "DefinicoesConsola.h"
#include "ProxyLocal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::array kParalelos{1, 4, 8};

// Every database of the report updated.
bool TodasAtualizadas(const QString& relatorio, qsizetype quantas)
{
    QFile f(relatorio);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonArray bases = QJsonDocument::fromJson(f.readAll()).object()[QStringLiteral("bases")].toArray();
    return bases.size() == quantas && std::all_of(bases.begin(), bases.end(), [](const QJsonValue& base) {
               return base.toObject()[QStringLiteral("resultado")].toString() == QStringLiteral("atualizada");
           });
}

// One run on fresh copies; its time in ms, or a negative number when it failed.
double Correr(const QString& modelo, const QStringList& caminhos, int porta, const QByteArray& password, int paralelo)
{
    for (const QString& caminho : caminhos) {
        QFile::remove(caminho);
        if (!QFile::copy(modelo, caminho))
            return -1;
    }
    QTemporaryDir pasta;
    if (!EscreverDefinicoesConsola(pasta.path(), caminhos, porta, password))
        return -1;
    const QString relatorio = QDir(pasta.path()).filePath(QStringLiteral("r.json"));
    QProcess processo;
    processo.setProcessEnvironment(AmbienteDefinicoesConsola(pasta.path()));
    processo.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer relogio;
    relogio.start();
    QStringList argumentos{QStringLiteral("--todas"), QStringLiteral("--paralelo"), QString::number(paralelo),
                           QStringLiteral("--relatorio"), relatorio};
    if (qEnvironmentVariable("COPIA_SEGURANCA") == u"1") {
        const QString copias = QDir(pasta.path()).filePath(QStringLiteral("copias"));
        QDir().mkpath(copias);
        argumentos << QStringLiteral("--copia-seguranca") << copias;
    }
    processo.start(QStringLiteral(CONSOLA), argumentos);
    processo.waitForFinished(600000);
    const double ms = static_cast<double>(relogio.nsecsElapsed()) / 1e6;
    const bool bem = processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0
        && TodasAtualizadas(relatorio, caminhos.size());
    if (!bem)
        std::fprintf(stderr, "--paralelo %d failed:\n%s\n", paralelo, processo.readAll().constData());
    return bem ? ms : -1;
}

double Mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    const std::size_t n = valores.size();
    return n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "uso: %s <modelo payroll> <bases> <corridas> <atraso ms>...\n", argv[0]);
        return 2;
    }
    const QString modelo = QString::fromLocal8Bit(argv[1]);
    const int quantas = std::atoi(argv[2]);
    const int corridas = std::atoi(argv[3]);
    const QString servidor = qEnvironmentVariable("FB_TESTE_SERVIDOR");
    const QByteArray password = qEnvironmentVariable("FB_TESTE_PASSWORD").toLatin1();
    const QString pastaServidor = qEnvironmentVariable("FB_TESTE_PASTA");
    if (servidor.isEmpty() || password.isEmpty() || pastaServidor.isEmpty() || quantas < 1 || corridas < 1) {
        std::fprintf(stderr, "needs FB_TESTE_SERVIDOR, FB_TESTE_PASSWORD, FB_TESTE_PASTA, databases and runs\n");
        return 2;
    }
    const int portaServidor = servidor.section(u'/', 1).toInt();
    QStringList caminhos;
    for (int i = 0; i < quantas; ++i)
        caminhos << QDir(pastaServidor).filePath(QStringLiteral("bench_paralelo_%1.fdb").arg(i));

    std::printf("| ms per direction | --paralelo 1 | --paralelo 4 | --paralelo 8 | 4 / 1 | 8 / 1 |\n"
                "|---|---|---|---|---|---|\n");
    int falhas = 0;
    for (int a = 4; a < argc; ++a) {
        const int atraso = std::atoi(argv[a]);
        ProxyLocal proxy(portaServidor ? portaServidor : 3050, atraso);
        std::array<std::vector<double>, kParalelos.size()> tempos;
        for (int c = 0; c < corridas; ++c) {
            // Each run starts with another of the three, so none always comes first.
            for (std::size_t k = 0; k < kParalelos.size(); ++k) {
                const std::size_t j = (k + static_cast<std::size_t>(c)) % kParalelos.size();
                const double ms = Correr(modelo, caminhos, proxy.Porta(), password, kParalelos[j]);
                if (ms < 0)
                    ++falhas;
                else
                    tempos[j].push_back(ms);
            }
        }
        if (std::any_of(tempos.begin(), tempos.end(), [](const auto& t) { return t.empty(); }))
            continue;
        const double um = Mediana(tempos[0]);
        const double quatro = Mediana(tempos[1]);
        const double oito = Mediana(tempos[2]);
        std::printf("| %d | %.0f ms | %.0f ms | %.0f ms | %.3f | %.3f |\n", atraso, um, quatro, oito, quatro / um,
                    oito / um);
        std::fflush(stdout);
    }
    for (const QString& caminho : caminhos)
        QFile::remove(caminho);
    std::printf("%d databases, medians of %d runs each, whole processes; %d failed runs\n", quantas, corridas, falhas);
    return falhas == 0 ? 0 : 1;
}
