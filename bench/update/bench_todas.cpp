// The update run of "Aplicar" with "Todas" over N fresh embedded databases,
// in one process, as the window runs it:
//   bench_todas <payroll template> <N>
// Prints the run's time, the time per database and the peak memory.
#include "AtualizacaoMontada.h"
#include "shell/Erro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

class LinhasContadas : public LinhasDeLog {
public:
    void Adicionar(const QString& linha) override
    {
        ++linhas;
        if (linha == QStringLiteral("Base de Dados atualizada com sucesso."))
            ++sucessos;
    }
    void Limpar() override { linhas = 0; }
    int linhas = 0;
    int sucessos = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s <modelo payroll> <N>\n", argv[0]);
        return 2;
    }
    const QString modelo = QString::fromLocal8Bit(argv[1]);
    const int n = std::atoi(argv[2]);
    QTemporaryDir pasta;
    QStringList caminhos;
    for (int i = 0; i < n; ++i) {
        const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("empresa%1.fdb").arg(i));
        if (!QFile::copy(modelo, caminho)) {
            std::fprintf(stderr, "não foi possível copiar %s\n", qPrintable(modelo));
            return 1;
        }
        caminhos << caminho;
    }

    LinhasContadas linhas;
    AtualizacaoMontada montada(linhas);
    ObservadorMedido observador;
    const PedidoAtualizacao pedido{caminhos, false, QStringLiteral("2026011"), {}};

    const auto inicio = std::chrono::steady_clock::now();
    try {
        linhas.Limpar();
        ExecutarAtualizacao(pedido, observador, montada.componentes);
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "%s\n", qPrintable(MensagemDe(erro)));
        return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();

    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("bases %d sucessos %d total_ms %.1f por_base_ms %.2f pico_kb %ld\n", n, linhas.sucessos, ms, ms / n,
                uso.ru_maxrss);
    return linhas.sucessos == n ? 0 : 1;
}
