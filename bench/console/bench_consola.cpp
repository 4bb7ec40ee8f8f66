// "Todas" over 1, 10 and 100 fresh embedded databases, each count several
// times, through atualizar-irs-consola and through the window's code path
// (bench_todas, the update run in one process as the window runs it), both
// as whole processes of their own:
//   bench_consola <payroll template> [runs]
// Prints, per count, the medians of the time per database and of the peak
// memory, and the console's time over the window path's.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Medida {
    double msPorBase = 0;  // the run itself, as the program times it
    double msProcesso = 0; // the whole process, start-up included, per database
    long picoKb = 0;
};

// Runs the program to its end with its standard output into `saida`.
Medida Correr(const std::vector<std::string>& argumentos, const QString& saida, int n)
{
    std::fflush(stdout); // the child must not print what this process has buffered
    const auto inicio = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const QByteArray ficheiro = QFile::encodeName(saida);
        if (!freopen(ficheiro.constData(), "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& a : argumentos)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    wait4(pid, &estado, 0, &uso);
    Medida m;
    m.msProcesso = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count() / n;
    m.picoKb = uso.ru_maxrss;
    return m;
}

QStringList Copias(const QString& modelo, const QString& pasta, int n)
{
    QStringList caminhos;
    for (int i = 0; i < n; ++i) {
        const QString caminho = QDir(pasta).filePath(QStringLiteral("empresa%1.fdb").arg(i));
        if (!QFile::copy(modelo, caminho))
            return {};
        caminhos << caminho;
    }
    return caminhos;
}

bool EscreverDefinicoes(const QString& pasta, const QStringList& caminhos)
{
    QDir(pasta).mkpath(QStringLiteral("utilizador/NTQ"));
    QDir(pasta).mkpath(QStringLiteral("maquina"));
    QFile f(QDir(pasta).filePath(QStringLiteral("utilizador/NTQ/registry.reg")));
    const QByteArray conteudo = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                               "[HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\r\n"
                                               "\"Caminho\"=\"%1\"\r\n\"FBU\"=\"SYSDBA\"\r\n")
                                    .arg(caminhos.join(u';'))
                                    .toUtf8();
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// The console: its own span is the report's start to end.
bool MedirConsola(const QString& modelo, int n, Medida& m)
{
    QTemporaryDir pasta;
    const QStringList caminhos = Copias(modelo, pasta.path(), n);
    if (caminhos.isEmpty() || !EscreverDefinicoes(pasta.path(), caminhos))
        return false;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(pasta.filePath(QStringLiteral("utilizador"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(pasta.filePath(QStringLiteral("maquina"))));
    const QString relatorio = pasta.filePath(QStringLiteral("r.json"));
    m = Correr({CONSOLA, "--todas", "--relatorio", QFile::encodeName(relatorio).toStdString()},
               pasta.filePath(QStringLiteral("saida.txt")), n);
    QFile f(relatorio);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject r = QJsonDocument::fromJson(f.readAll()).object();
    const auto instante = [&r](const char* campo) {
        return QDateTime::fromString(r[QString::fromLatin1(campo)].toString(), Qt::ISODateWithMs);
    };
    m.msPorBase = static_cast<double>(instante("inicio").msecsTo(instante("fim"))) / n;
    return r[QStringLiteral("codigo_saida")].toInt() == 0;
}

// The window's path: bench_todas copies its databases before it starts its
// clock, so only its own span counts; the copies count in its process time.
bool MedirJanela(const QString& modelo, int n, Medida& m)
{
    QTemporaryDir pasta;
    const QString saida = pasta.filePath(QStringLiteral("saida.txt"));
    m = Correr({BENCH_TODAS, QFile::encodeName(modelo).toStdString(), std::to_string(n)}, saida, n);
    QFile f(saida);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    int bases = 0, sucessos = 0;
    double total = 0, porBase = 0;
    long pico = 0;
    if (std::sscanf(f.readAll().constData(), "bases %d sucessos %d total_ms %lf por_base_ms %lf pico_kb %ld", &bases,
                    &sucessos, &total, &porBase, &pico)
        != 5)
        return false;
    m.msPorBase = porBase;
    return sucessos == n;
}

template <typename Campo>
double Mediana(std::vector<Medida> medidas, Campo campo)
{
    std::vector<double> v;
    for (const Medida& m : medidas)
        v.push_back(static_cast<double>(m.*campo));
    std::sort(v.begin(), v.end());
    const std::size_t meio = v.size() / 2;
    return v.size() % 2 ? v[meio] : (v[meio - 1] + v[meio]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <modelo payroll> [corridas]\n", argv[0]);
        return 2;
    }
    const QString modelo = QString::fromLocal8Bit(argv[1]);
    const int corridas = argc > 2 ? std::atoi(argv[2]) : 5;
    for (const int n : {1, 10, 100}) {
        std::vector<Medida> consola, janela;
        for (int i = 0; i < corridas; ++i) {
            Medida c, j;
            if (!MedirConsola(modelo, n, c) || !MedirJanela(modelo, n, j)) {
                std::fprintf(stderr, "a run over %d databases failed\n", n);
                return 1;
            }
            consola.push_back(c);
            janela.push_back(j);
        }
        const double c = Mediana(consola, &Medida::msPorBase);
        const double j = Mediana(janela, &Medida::msPorBase);
        std::printf("Todas over %3d: per database console %.2f ms (whole process %.2f ms), window path %.2f ms, "
                    "console/window %.2f; peak memory console %.0f KB, window path %.0f KB\n",
                    n, c, Mediana(consola, &Medida::msProcesso), j, c / j, Mediana(consola, &Medida::picoKb),
                    Mediana(janela, &Medida::picoKb));
    }
    return 0;
}
