// One database's update as "Aplicar" runs it, from connecting to closing, as
// a whole process:
//   atualizar_base <database> [<server>]
// With a server ("host/port"), over TCP/IP as SYSDBA with FB_TESTE_PASSWORD
// and the tool's TempoLimite;
// without, embedded. With COPIA_SEGURANCA set to a folder, the run's backup
// into it first. Exit status 0 only when the database was updated.
#include "AtualizacaoMontada.h"
#include "payload/Conjunto.h"
#include "settings/Definicoes.h"
#include "settings/DefinicoesFerramenta.h"
#include "db/TerminarProcesso.h"

#include <cstdio>

namespace {

class LinhasContadas : public LinhasDeLog {
public:
    void Adicionar(const QString& linha) override
    {
        if (linha == QStringLiteral("Base de Dados atualizada com sucesso."))
            atualizada = true;
    }
    void Limpar() override {}
    bool atualizada = false;
};

int Correr(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "uso: %s <base de dados> [<servidor>]\n", argv[0]);
        return 2;
    }
    LinhasContadas linhas;
    AtualizacaoMontada montada(linhas);
    ParametrosLigacao& parametros = montada.IBConn.Parametros();
    parametros.papel = QStringLiteral("TARVO");
    if (argc == 3) {
        parametros.servidor = QString::fromLocal8Bit(argv[2]);
        parametros.protocolo = Protocolo::cpTCP_IP;
        parametros.password = qgetenv("FB_TESTE_PASSWORD");
        parametros.tempoLimiteSegundos = TempoLimiteLigacao(DefinicoesFerramenta::DaInstalacao());
    }
    ObservadorMedido observador;
    const PedidoAtualizacao pedido{
        {QString::fromLocal8Bit(argv[1])}, false, IdentificadorConjunto(), qEnvironmentVariable("COPIA_SEGURANCA")};
    ExecutarAtualizacao(pedido, observador, montada.componentes);
    return linhas.atualizada ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // As the programs end.
    TerminarProcesso(Correr(argc, argv));
}
