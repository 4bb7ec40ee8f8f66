/*
 * Table-driven checks of two naming functions: one builds a .fbk file name from a database path, a
 * moment and an ordinal, the other turns a connection's parameters and path into a service name
 * and a database path.
 */
#include "db/EnderecoServico.h"
#include "db/NomeCopia.h"

#include <gtest/gtest.h>

TEST(NomeCopia, DoFicheiroDaBaseEDaHora)
{
    const QDateTime quando(QDate(2027, 1, 3), QTime(22, 15, 30));
    // The stem is what follows the last slash or backslash, without its extension or a leading
    // dot; characters such as * ? | and the double quote become underscores. Where nothing is
    // left, as for "/dados/" or "/dados/..", the stem is "base".
    const struct {
        const char* baseDados;
        // Ordinal 1 adds no suffix; 2 ends the stem in "-2".
        int ordem;
        const char* nome;
    } casos[] = {
        {"/dados/empresa.fdb", 1, "empresa-20270103-221530.fbk"},
        {"/dados/empresa.fdb", 2, "empresa-20270103-221530-2.fbk"},
        {"servidor:/dados/Construções.FDB", 1, "Construções-20270103-221530.fbk"},
        {"C:\\Tarvo\\Dados\\emp01.gdb", 1, "emp01-20270103-221530.fbk"},
        {"servidor:C:\\Tarvo\\emp02", 1, "emp02-20270103-221530.fbk"},
        {"/dados/..", 1, "base-20270103-221530.fbk"},
        {"/dados/.oculta.fdb", 1, "oculta-20270103-221530.fbk"},
        {"/dados/a*b?c|d\"e.fdb", 1, "a_b_c_d_e-20270103-221530.fbk"},
        {"/dados/", 1, "base-20270103-221530.fbk"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(NomeFicheiroCopia(QString::fromUtf8(caso.baseDados), quando, caso.ordem),
                  QString::fromUtf8(caso.nome))
            << caso.baseDados;
}

TEST(EnderecoServico, OServidorDaLigacao)
{
    const auto com = [](Protocolo protocolo, const char* servidor) {
        ParametrosLigacao p;
        p.protocolo = protocolo;
        p.servidor = QString::fromLatin1(servidor);
        return p;
    };
    // A local connection takes its server from the path: "srv/3051:/dados/a.fdb" gives
    // "srv/3051:service_mgr", and the colons inside "[::1]" do not split it. A server in the
    // parameters leaves drive letters and volumes in the path.
    const struct {
        ParametrosLigacao parametros;
        const char* path;
        EnderecoServico esperado;
    } casos[] = {
        {com(Protocolo::cpTCP_IP, "127.0.0.1/3051"), "/dados/a.fdb", {"127.0.0.1/3051:service_mgr", "/dados/a.fdb"}},
        {com(Protocolo::cpTCP_IP, "srv"), "C:\\dados\\a.fdb", {"srv:service_mgr", "C:\\dados\\a.fdb"}},
        {com(Protocolo::cpLocal, ""), "/dados/a.fdb", {"service_mgr", "/dados/a.fdb"}},
        {com(Protocolo::cpLocal, ""), "srv/3051:/dados/a.fdb", {"srv/3051:service_mgr", "/dados/a.fdb"}},
        {com(Protocolo::cpLocal, ""), "[::1]:/dados/a.fdb", {"[::1]:service_mgr", "/dados/a.fdb"}},
        {com(Protocolo::cpNetBEUI, "srv"), "C:\\a.fdb", {"\\\\srv\\service_mgr", "C:\\a.fdb"}},
        {com(Protocolo::cpNovell, "srv"), "SYS:a.fdb", {"srv@service_mgr", "SYS:a.fdb"}},
    };
    for (const auto& caso : casos) {
        const EnderecoServico e = EnderecoServicoDe(caso.parametros, QString::fromLatin1(caso.path));
        EXPECT_EQ(e.servico, caso.esperado.servico) << caso.path;
        EXPECT_EQ(e.baseDados, caso.esperado.baseDados) << caso.path;
    }
}
