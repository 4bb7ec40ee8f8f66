// One database's backup as the tool takes it, from attaching the service
// manager to the verified file, as a whole process:
//   tirar_copia <database> <folder> [<server> [<delay ms>]]
// With a server ("host/port"), over TCP/IP as SYSDBA with FB_TESTE_PASSWORD,
// with a delay through a proxy in this process that delays each direction
// by that much; without, through the engine in this process. Prints the file's bytes and
// the backup's seconds; exit status 0 only when the backup was kept.
#include "ProxyLocal.h"
#include "db/CopiaSeguranca.h"
#include "db/NomeCliente.h"
#include "db/TerminarProcesso.h"
#include "shell/Erro.h"

#include <QFile>
#include <cstdio>
#include <memory>

namespace {

int Correr(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "uso: %s <base de dados> <pasta> [<servidor> [<atraso ms>]]\n", argv[0]);
        return 2;
    }
    ParametrosLigacao parametros;
    parametros.bibliotecaCliente = NomeClienteFirebird();
    parametros.utilizador = QStringLiteral("SYSDBA");
    parametros.password = QByteArrayLiteral("masterkey");
    std::unique_ptr<ProxyLocal> proxy;
    if (argc >= 4) {
        parametros.servidor = QString::fromLocal8Bit(argv[3]);
        if (argc == 5) {
            const QString& servidor = parametros.servidor;
            proxy = std::make_unique<ProxyLocal>(servidor.mid(servidor.indexOf(u'/') + 1).toInt(), std::atoi(argv[4]));
            parametros.servidor = QStringLiteral("127.0.0.1/%1").arg(proxy->Porta());
        }
        parametros.protocolo = Protocolo::cpTCP_IP;
        parametros.password = qgetenv("FB_TESTE_PASSWORD");
        parametros.tempoLimiteSegundos = 15;
    }
    try {
        CopiaSeguranca copia(parametros, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        const CopiaGuardada guardada = copia.Tirar();
        std::printf("bytes %lld segundos %.4f\n", static_cast<long long>(guardada.bytes), guardada.segundos);
        QFile::remove(guardada.caminho);
        return 0;
    } catch (const Erro& erro) {
        std::fprintf(stderr, "%s\n", erro.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    TerminarProcesso(Correr(argc, argv));
}
