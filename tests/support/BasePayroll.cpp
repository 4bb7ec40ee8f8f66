#include "BasePayroll.h"

#include "db/Consulta.h"
#include "shell/Erro.h"
#include "db/Ligacao.h"
#include "db/NomeCliente.h"
#include "db/Transacao.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#ifdef _WIN32
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#endif

namespace {

QStringList EdicoesDaVariante(const VariantePayroll& v)
{
    QStringList sql;
    switch (v.empresa) {
    case VariantePayroll::Empresa::Nome:
        sql << QStringLiteral("UPDATE U_EMPRESA SET NM_EMPRESA_EMP = '%1'")
                   .arg(QString(v.nomeEmpresa).replace(QLatin1Char('\''), QStringLiteral("''")));
        break;
    case VariantePayroll::Empresa::Nula:
        sql << QStringLiteral("UPDATE U_EMPRESA SET NM_EMPRESA_EMP = NULL");
        break;
    case VariantePayroll::Empresa::SemLinha:
        sql << QStringLiteral("DELETE FROM U_EMPRESA");
        break;
    }
    if (v.comConjunto2026011)
        sql << QStringLiteral("INSERT INTO V_IRS2 VALUES (2026011, 2026, 1, CURRENT_DATE, '2026.01.01')")
            << QStringLiteral("INSERT INTO V_IRS2_EX VALUES (gen_id(V_IRS2_EX, 1), 2026011, 1, 2, 1, 0, "
                              "100.00, 0.00, 0.00, '', 0.00, 0.0)")
            << QStringLiteral("INSERT INTO V_IRS2_EX VALUES (gen_id(V_IRS2_EX, 1), 2026011, 1, 2, 1, 0, "
                              "999999.99, 50.00, 10.00, '', 0.00, NULL)");
    if (v.semModuloV)
        sql << QStringLiteral("DELETE FROM NTQ$MODULE WHERE DS_MODULE = 'V'");
    if (v.semTabelaModulo)
        sql << QStringLiteral("DROP TABLE NTQ$MODULE");
    if (v.semTabelaV_IRS2)
        sql << QStringLiteral("ALTER TABLE V_IRS2_EX DROP CONSTRAINT FK_V_IRS2_EX_V_IRS2")
            << QStringLiteral("DROP TABLE V_IRS2");
    if (v.semChaveEscaloes)
        sql << QStringLiteral("ALTER TABLE V_IRS2_EX DROP CONSTRAINT FK_V_IRS2_EX_V_IRS2");
    if (v.semProcedimento)
        sql << QStringLiteral("DROP PROCEDURE v_irs2_do_sel");
    if (v.legadoFalha)
        sql << QStringLiteral("CREATE TRIGGER V_IRS_FALHA FOR V_IRS BEFORE INSERT AS "
                              "BEGIN IF (NEW.AA_CIVIL_IRS = 2026) THEN EXCEPTION EDB_NTQ$_ACESSDENIED; END");
    return sql;
}

// A connection of the fixture's own, open for one call.
class LigacaoPropria {
public:
    explicit LigacaoPropria(const BasePayroll& base)
    {
        base.Configurar(ligacao_);
        ligacao_.Abrir();
    }
    Ligacao& operator*() { return ligacao_; }

private:
    Ligacao ligacao_; // rolls back what is still open and detaches
};

template <typename Ler>
auto LerConsulta(const BasePayroll& base, const QString& sql, Ler ler)
{
    LigacaoPropria ligacao(base);
    Consulta consulta(*ligacao, (*ligacao).TransacaoPadrao());
    consulta.DefinirSQL(sql);
    consulta.Abrir();
    return ler(consulta);
}

#ifdef _WIN32
// The test server's files as this process reaches them, through Wine's Z:
// drive, and back.
QString NestaMaquina(const QString& caminhoServidor)
{
    return caminhoServidor.startsWith(u'/') ? QStringLiteral("Z:") + caminhoServidor : caminhoServidor;
}

QString NoServidor(QString caminho)
{
    caminho.replace(u'\\', u'/');
    if (caminho.startsWith(QStringLiteral("Z:/"), Qt::CaseInsensitive))
        caminho.remove(0, 2);
    return caminho;
}

// Without the server no test of a database can run here. A skip in the
// global set-up would count as passed: the run ends with the status that
// ctest takes for skipped (SKIP_RETURN_CODE), after saying why.
class ServidorExigido : public testing::Environment {
public:
    void SetUp() override
    {
        if (!ServidorTeste::DoAmbiente()) {
            std::fprintf(stderr, "Skipped: under Wine every database is the test server's, and %s\n",
                         MotivoSemServidor);
            std::exit(kEstadoSaltado);
        }
    }
};
const testing::Environment* const servidorExigido = testing::AddGlobalTestEnvironment(new ServidorExigido);

ServidorTeste ServidorDoAmbiente()
{
    const auto servidor = ServidorTeste::DoAmbiente();
    if (!servidor)
        throw Erro(QString::fromLatin1(MotivoSemServidor));
    return *servidor;
}
#else
QString NestaMaquina(const QString& caminho)
{
    return caminho;
}

QString NoServidor(const QString& caminho)
{
    return caminho;
}
#endif

} // namespace

QString ClienteDosTestes()
{
#ifdef CLIENTE_PONTE
    return QStringLiteral(CLIENTE_PONTE);
#else
    return NomeClienteFirebird();
#endif
}

std::optional<ServidorTeste> ServidorTeste::DoAmbiente()
{
    const auto ambiente = QProcessEnvironment::systemEnvironment();
    ServidorTeste servidor{ambiente.value(QStringLiteral("FB_TESTE_SERVIDOR")),
                           ambiente.value(QStringLiteral("FB_TESTE_PASSWORD")).toLatin1(),
                           ambiente.value(QStringLiteral("FB_TESTE_PASTA"))};
    if (servidor.servidor.isEmpty() || servidor.password.isEmpty() || servidor.pasta.isEmpty())
        return std::nullopt;
    return servidor;
}

#ifdef _WIN32
BasePayroll::BasePayroll(const VariantePayroll& variante) : BasePayroll(variante, ServidorDoAmbiente()) {}
#else
BasePayroll::BasePayroll(const VariantePayroll& variante) : pasta_()
{
    Criar(pasta_.path(), variante);
}
#endif

BasePayroll::BasePayroll(const VariantePayroll& variante, const ServidorTeste& servidor)
    : pasta_(NestaMaquina(servidor.pasta) + QStringLiteral("/payroll-XXXXXX")), servidor_(servidor)
{
    Criar(pasta_.path(), variante);
}

void BasePayroll::Criar(const QString& pasta, const VariantePayroll& variante)
{
    if (!pasta_.isValid())
        throw Erro(QStringLiteral("Não foi possível criar a pasta temporária: ") + pasta_.errorString());
    QString destino = NestaMaquina(NoServidor(variante.pasta.isEmpty() ? pasta : variante.pasta));
    // A server that runs as another user must reach the folders and the file.
    const auto todos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
        | QFile::ReadOther | QFile::WriteOther;
    const auto pastas = todos | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(destino, pastas);
    if (!variante.subpasta.isEmpty()) {
        destino += QLatin1Char('/') + variante.subpasta;
        if (!QDir().mkpath(destino))
            throw Erro(QStringLiteral("Não foi possível criar a pasta ") + destino);
        QFile::setPermissions(destino, pastas);
    }
    const QString ficheiro = destino + QLatin1Char('/') + variante.ficheiro;
    caminho_ = NoServidor(ficheiro);
    if (!QFile::copy(QStringLiteral(MODELO_PAYROLL), ficheiro))
        throw Erro(QStringLiteral("Não foi possível copiar a base de dados modelo para ") + ficheiro);
    QFile::setPermissions(ficheiro, todos);

    for (const QString& sql : EdicoesDaVariante(variante))
        Executar(sql);
}

void BasePayroll::Configurar(Ligacao& ligacao) const
{
    ParametrosLigacao& p = ligacao.Parametros();
    p.bibliotecaCliente = ClienteDosTestes();
    p.utilizador = QStringLiteral("SYSDBA");
    p.papel.clear();
    if (servidor_) {
        p.password = servidor_->password;
        p.servidor = servidor_->servidor;
        p.protocolo = Protocolo::cpTCP_IP;
    } else {
        p.password = QByteArrayLiteral("masterkey");
        p.servidor.clear();
        p.protocolo = Protocolo::cpLocal;
    }
    ligacao.DefinirPath(caminho_);
}

void BasePayroll::Executar(const QString& sql) const
{
    LigacaoPropria ligacao(*this);
    Transacao& transacao = (*ligacao).TransacaoPadrao();
    transacao.ExecutarImediato(sql);
    transacao.Confirmar();
}

qint64 BasePayroll::Inteiro(const QString& sql) const
{
    return LerConsulta(*this, sql, [](Consulta& c) { return c.Inteiro(0); });
}

QString BasePayroll::Texto(const QString& sql) const
{
    return LerConsulta(*this, sql, [](Consulta& c) { return c.Texto(0); });
}

QByteArray BasePayroll::Bytes(const QString& sql) const
{
    return LerConsulta(*this, sql, [](Consulta& c) { return c.Bytes(0); });
}

QList<QStringList> BasePayroll::Linhas(const QString& sql) const
{
    return LerConsulta(*this, sql, [](Consulta& c) {
        QList<QStringList> linhas;
        for (bool ha = c.TemLinha(); ha; ha = c.Proxima()) {
            QStringList linha;
            for (int i = 0; i < c.Colunas(); ++i)
                linha << c.Texto(i);
            linhas << linha;
        }
        return linhas;
    });
}

QList<QStringList> BasePayroll::LinhasComNulos(const QString& sql) const
{
    return LerConsulta(*this, sql, [](Consulta& c) {
        QList<QStringList> linhas;
        for (bool ha = c.TemLinha(); ha; ha = c.Proxima()) {
            QStringList linha;
            for (int i = 0; i < c.Colunas(); ++i)
                linha << c.TextoOuNulo(i).value_or(QStringLiteral("<NULL>"));
            linhas << linha;
        }
        return linhas;
    });
}

qint64 BasePayroll::ContarLinhas(const QString& tabela, const QString& condicao) const
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + tabela;
    if (!condicao.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicao;
    return Inteiro(sql);
}
