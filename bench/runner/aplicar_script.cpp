// One whole process per run for the comparison with isql-fb -i:
//   aplicar_script aplicar <database>   applies script and procedure, commits
//                                       (over TCP/IP to FB_TESTE_SERVIDOR, with
//                                       FB_TESTE_PASSWORD, when it is set)
//   aplicar_script isql <file>          writes the same text as isql input
#include "shell/Erro.h"
#include "db/Ligacao.h"
#include "db/NomeCliente.h"
#include "payload/Payload.h"
#include "update/ScriptSQL.h"
#include "db/Transacao.h"
#include "update/Triagem.h"
#include "shell/Windows1252.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

const QString kFimDeLinha = QStringLiteral("\r\n");

QString TextoScript()
{
    return QString::fromLatin1(CarregarRecursoTexto(QStringLiteral("script_sql")));
}

void Aplicar(const QString& caminho)
{
    Ligacao IBConn;
    IBConn.Parametros().bibliotecaCliente = NomeClienteFirebird();
    IBConn.Parametros().utilizador = QStringLiteral("SYSDBA");
    const QString servidor = qEnvironmentVariable("FB_TESTE_SERVIDOR");
    if (!servidor.isEmpty()) {
        IBConn.Parametros().servidor = servidor;
        IBConn.Parametros().protocolo = Protocolo::cpTCP_IP;
        IBConn.Parametros().password = qgetenv("FB_TESTE_PASSWORD");
    }
    IBConn.DefinirPath(caminho);
    IBConn.Abrir();
    // As the update does: the procedure committed first, then the set.
    Transacao procedimento(IBConn);
    ScriptSQL scptV_IRS2_DO_SEL(procedimento);
    scptV_IRS2_DO_SEL.SQL() = TextoProcedimentoV_IRS2_DO_SEL().split(kFimDeLinha);
    scptV_IRS2_DO_SEL.Execute();
    procedimento.Confirmar();
    Transacao& trnIRS = IBConn.TransacaoPadrao();
    ScriptSQL scptIRS(trnIRS);
    scptIRS.OnStatement = scptIRSStatement;
    scptIRS.SQL() = TextoScript().split(kFimDeLinha);
    trnIRS.Iniciar();
    scptIRS.Execute();
    trnIRS.Confirmar();
}

void EscreverEntradaIsql(const QString& ficheiro)
{
    const QString texto = TextoScript() + QStringLiteral("SET TERM ^ ;") + kFimDeLinha
        + TextoProcedimentoV_IRS2_DO_SEL() + QStringLiteral("^") + kFimDeLinha + QStringLiteral("SET TERM ; ^")
        + kFimDeLinha + QStringLiteral("COMMIT;") + kFimDeLinha;
    QFile saida(ficheiro);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) || saida.write(ParaWindows1252(texto)) < 0)
        throw Erro(QStringLiteral("Não foi possível escrever ") + ficheiro);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s aplicar <base de dados> | isql <ficheiro>\n", argv[0]);
        return 2;
    }
    const QString comando = QString::fromLocal8Bit(argv[1]);
    const QString alvo = QString::fromLocal8Bit(argv[2]);
    try {
        if (comando == QStringLiteral("aplicar"))
            Aplicar(alvo);
        else if (comando == QStringLiteral("isql"))
            EscreverEntradaIsql(alvo);
        else
            return 2;
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "%s\n", qPrintable(MensagemDe(erro)));
        return 1;
    }
    return 0;
}
