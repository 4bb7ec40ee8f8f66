// One database's update by the program (atualizar_base) against isql-fb -i
// of the same payload, as whole processes on a fresh copy of the payroll
// template each run; medians, and their ratio:
//   bench_viagens rede <atualizar_base> <template> <isql input> <runs> <delay ms>...
//       over TCP/IP to the test server (FB_TESTE_SERVIDOR, FB_TESTE_PASSWORD,
//       FB_TESTE_PASTA) through a proxy that delays each direction by the
//       delay and counts round trips, connect to close
//   bench_viagens embutido <atualizar_base> <template> <isql input> <runs>
//       the embedded engine, in a temporary folder
// Prints a Markdown table.
#include "ProxyLocal.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Medida {
    double ms;
    long viagens;
};

// The child's time, from start to exit; raises when it fails.
double Correr(const std::vector<std::string>& comando)
{
    const auto inicio = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : comando)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        std::string texto;
        for (const std::string& a : comando)
            texto += a + " ";
        std::fprintf(stderr, "failed: %s\n", texto.c_str());
        std::exit(1);
    }
    return ms;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Par {
    std::vector<double> programa, isql;
    long viagensPrograma = 0, viagensIsql = 0;
};

void Linha(const char* rotulo, const Par& par, bool comViagens)
{
    const double p = Mediana(par.programa), i = Mediana(par.isql);
    if (comViagens)
        std::printf("| %s | %ld | %ld | %.1f | %.1f | %.3f |\n", rotulo, par.viagensPrograma, par.viagensIsql, p, i,
                    p / i);
    else
        std::printf("| %s | %.1f | %.1f | %.3f |\n", rotulo, p, i, p / i);
    std::fflush(stdout);
}

// The server's count for each kind must be the same every run: a differing
// count means the runs did different work.
long Viagens(ProxyLocal& proxy, long& anterior)
{
    const long v = proxy.TomarViagens();
    if (anterior != 0 && v != anterior)
        std::fprintf(stderr, "round trips changed between runs: %ld then %ld\n", anterior, v);
    anterior = v;
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "uso: %s rede|embutido <atualizar_base> <modelo> <entrada isql> <corridas> [atraso ms]...\n",
                     argv[0]);
        return 2;
    }
    const std::string modo = argv[1], programa = argv[2], modelo = argv[3], entrada = argv[4];
    const int corridas = std::atoi(argv[5]);

    if (modo == "embutido") {
        const fs::path pasta = fs::temp_directory_path() / ("bench_viagens." + std::to_string(getpid()));
        fs::create_directories(pasta);
        const std::string alvo = (pasta / "alvo.fdb").string();
        Par par;
        for (int i = 0; i < corridas; ++i) {
            fs::copy_file(modelo, alvo, fs::copy_options::overwrite_existing);
            par.programa.push_back(Correr({programa, alvo}));
            fs::copy_file(modelo, alvo, fs::copy_options::overwrite_existing);
            par.isql.push_back(Correr({"isql-fb", "-q", "-b", "-ch", "ISO8859_1", "-u", "SYSDBA", "-i", entrada, alvo}));
        }
        fs::remove_all(pasta);
        std::printf("| embedded | program median ms | isql-fb -i median ms | ratio |\n|---|---|---|---|\n");
        Linha("whole process", par, false);
        return 0;
    }

    const char* servidor = std::getenv("FB_TESTE_SERVIDOR");
    const char* password = std::getenv("FB_TESTE_PASSWORD");
    const char* pastaServidor = std::getenv("FB_TESTE_PASTA");
    if (modo != "rede" || !servidor || !password || !pastaServidor) {
        std::fprintf(stderr, "rede needs FB_TESTE_SERVIDOR, FB_TESTE_PASSWORD and FB_TESTE_PASTA\n");
        return 2;
    }
    const std::string s = servidor;
    const size_t barra = s.find('/');
    if (s.substr(0, barra) != "127.0.0.1") {
        std::fprintf(stderr, "rede needs the test server on 127.0.0.1\n");
        return 2;
    }
    const int porta = barra == std::string::npos ? 3050 : std::atoi(s.c_str() + barra + 1);
    const std::string alvo = (fs::path(pastaServidor) / "bench_viagens.fdb").string();

    std::printf("| delay per direction | program round trips | isql-fb -i round trips | program median ms | "
                "isql-fb -i median ms | ratio |\n|---|---|---|---|---|---|\n");
    for (int a = 6; a < argc; ++a) {
        const int atraso = std::atoi(argv[a]);
        ProxyLocal proxy(porta, atraso);
        const std::string pelo = "127.0.0.1/" + std::to_string(proxy.Porta());
        Par par;
        long anteriorPrograma = 0, anteriorIsql = 0;
        for (int i = 0; i < corridas; ++i) {
            fs::copy_file(modelo, alvo, fs::copy_options::overwrite_existing);
            proxy.TomarViagens();
            par.programa.push_back(Correr({programa, alvo, pelo}));
            par.viagensPrograma = Viagens(proxy, anteriorPrograma);
            fs::copy_file(modelo, alvo, fs::copy_options::overwrite_existing);
            par.isql.push_back(Correr({"isql-fb", "-q", "-b", "-ch", "ISO8859_1", "-u", "SYSDBA", "-p", password, "-i",
                                       entrada, pelo + ":" + alvo}));
            par.viagensIsql = Viagens(proxy, anteriorIsql);
        }
        fs::remove(alvo);
        const std::string rotulo = std::to_string(atraso) + " ms";
        Linha(rotulo.c_str(), par, true);
    }
    return 0;
}
