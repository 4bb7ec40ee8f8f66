// One database's update as "Aplicar" runs it, from connecting to closing, as
// a whole process:
//   atualizar_base <database> [<server>]
// With a server ("host/port"), over TCP/IP as SYSDBA with FB_TESTE_PASSWORD;
// without, embedded. Exit status 0 only when the database was updated.
#include "Caixas.h"
#include "Consulta.h"
#include "ExecucaoAtualizacao.h"
#include "Ligacao.h"
#include "NomeCliente.h"
#include "Conjunto.h"
#include "Payload.h"
#include "RunLog.h"
#include "ScriptSQL.h"
#include "Triagem.h"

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

class CaixasNoErro : public Caixas {
public:
    void Erro(const QString& m) override { std::fprintf(stderr, "erro: %s\n", qPrintable(m)); }
    void Informacao(const QString&) override {}
    int Aviso(const QString& m, BotoesDialogo) override
    {
        std::fprintf(stderr, "aviso: %s\n", qPrintable(m));
        return mrOk;
    }
};

class VistaUma : public VistaAtualizacao {
public:
    explicit VistaUma(QString caminho) : caminho_(std::move(caminho)) {}
    bool Todas() const override { return false; }
    bool Sobrepor() const override { return false; }
    QString TextoBaseDados() const override { return caminho_; }
    qsizetype IndiceBaseDados() const override { return 0; }
    QStringList DescricoesBaseDados() const override { return {caminho_}; }
    QStringList ValoresBaseDados() const override { return {caminho_}; }
    QString TextoAnoIRS() const override { return IdentificadorConjunto(); }
    void LimparLog() override {}

private:
    QString caminho_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "uso: %s <base de dados> [<servidor>]\n", argv[0]);
        return 2;
    }
    LinhasContadas linhas;
    LinhasLog = &linhas;
    CaixasNoErro caixas;
    DefinirCaixas(&caixas);
    DefinirNomeBibliotecaCliente(NomeClienteFirebird());

    Ligacao IBConn;
    IBConn.Parametros().utilizador = QStringLiteral("SYSDBA");
    IBConn.Parametros().papel = QStringLiteral("TARVO");
    if (argc == 3) {
        IBConn.Parametros().servidor = QString::fromLocal8Bit(argv[2]);
        IBConn.Parametros().protocolo = Protocolo::cpTCP_IP;
        IBConn.Parametros().password = qgetenv("FB_TESTE_PASSWORD");
    }
    Consulta qryGeral(IBConn, IBConn.TransacaoPadrao());
    ScriptSQL scptIRS(IBConn.TransacaoPadrao());
    ScriptSQL scptV_IRS2_DO_SEL(IBConn.TransacaoPadrao());
    scptV_IRS2_DO_SEL.SQL() = TextoProcedimentoV_IRS2_DO_SEL().split(QStringLiteral("\r\n"));
    LigarGanchos(scptIRS, scptV_IRS2_DO_SEL);
    VistaUma vista(QString::fromLocal8Bit(argv[1]));
    ComponentesAtualizacao componentes{IBConn, qryGeral, scptIRS, QString()};
    ExecutarAtualizacao(vista, componentes);
    return linhas.atualizada ? 0 : 1;
}
