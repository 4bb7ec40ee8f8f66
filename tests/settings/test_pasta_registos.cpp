// The Registo folder of atualizar-irs.ini: each run's log to a new file there.
#include "settings/DefinicoesFerramenta.h"
#include "settings/PastaRegistos.h"
#include "shell/Erro.h"
#include "shell/RunLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Linhas : public LinhasDeLog {
public:
    void Adicionar(const QString& linha) override { linhas << linha; }
    void Limpar() override { linhas.clear(); }
    QStringList linhas;
};

#ifdef _WIN32
constexpr const char* kFim = "\r\n";
#else
constexpr const char* kFim = "\n";
#endif

class PastaRegistosTeste : public ::testing::Test {
protected:
    DefinicoesFerramenta ComRegisto(const QByteArray& valor) const
    {
        QFile ini(pasta_.filePath(QStringLiteral("atualizar-irs.ini")));
        if (!ini.open(QIODevice::WriteOnly)
            || ini.write("[Suporte]\r\nEmail=a@b\r\n[Execucao]\r\nRegisto=" + valor + "\r\n") < 0)
            throw std::runtime_error("cannot write the settings file");
        return DefinicoesFerramenta::DoFicheiro(ini.fileName());
    }

    static QByteArray Ler(const QString& caminho)
    {
        QFile ficheiro(caminho);
        return ficheiro.open(QIODevice::ReadOnly) ? ficheiro.readAll() : QByteArray("<não abre>");
    }

    QTemporaryDir pasta_;
    const QDateTime quando_{QDate(2027, 1, 3), QTime(21, 5, 9)};
    const QStringList linhas_{QString::fromUtf8("Início da atualização da Base de dados Construções Açorianas, Lda."),
                              QStringLiteral("Base de Dados atualizada com sucesso.")};
};

TEST_F(PastaRegistosTeste, SemFicheiroOuSemValorNadaEEscrito)
{
    Linhas log;
    GuardarNaPastaRegistos(DefinicoesFerramenta::DoFicheiro(pasta_.filePath(QStringLiteral("nao-existe.ini"))), linhas_,
                           log, quando_);
    GuardarNaPastaRegistos(ComRegisto(""), linhas_, log, quando_);
    EXPECT_TRUE(log.linhas.isEmpty());
    EXPECT_EQ(QDir(pasta_.path()).entryList(QDir::Files), QStringList{"atualizar-irs.ini"});
}

// The folder is made when missing; a second run in the same second keeps
// the first file and takes a name of its own.
TEST_F(PastaRegistosTeste, CadaExecucaoNumFicheiroNovoComADataEAHora)
{
    qputenv("ATUALIZAR_IRS_TESTE_PASTA", QFile::encodeName(pasta_.path()));
    const auto dados = ComRegisto("%ATUALIZAR_IRS_TESTE_PASTA%/registos/novos");
    EXPECT_EQ(PastaRegistos(dados), pasta_.path() + "/registos/novos");
    Linhas log;
    GuardarNaPastaRegistos(dados, linhas_, log, quando_);
    GuardarNaPastaRegistos(dados, {QStringLiteral("segunda")}, log, quando_);

    EXPECT_TRUE(log.linhas.isEmpty()) << log.linhas.join('\n').toStdString();
    const QDir registos(pasta_.filePath(QStringLiteral("registos/novos")));
    EXPECT_EQ(registos.entryList(QDir::Files, QDir::Name),
              (QStringList{"atualizar-irs-2027-01-03-210509-2.log", "atualizar-irs-2027-01-03-210509.log"}));
    EXPECT_EQ(Ler(registos.filePath(QStringLiteral("atualizar-irs-2027-01-03-210509.log"))),
              linhas_[0].toUtf8() + kFim + linhas_[1].toUtf8() + kFim);
    EXPECT_EQ(Ler(registos.filePath(QStringLiteral("atualizar-irs-2027-01-03-210509-2.log"))),
              QByteArray("segunda") + kFim);
    qunsetenv("ATUALIZAR_IRS_TESTE_PASTA");
}

// What cannot be written is one line of the log, and raises nothing.
TEST_F(PastaRegistosTeste, UmaPastaQueNaoSePodeEscreverEUmaLinhaDoLog)
{
    QFile ficheiro(pasta_.filePath(QStringLiteral("ficheiro")));
    ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
    ficheiro.close();
    struct Caso {
        QByteArray valor;
        QString inicio;
    };
    const Caso casos[] = {
        {QFile::encodeName(ficheiro.fileName()) + "/registos",
         QString::fromUtf8("Não foi possível guardar o registo em [%1]: ")
             .arg(QDir::toNativeSeparators(ficheiro.fileName() + "/registos"))},
        {"%ATUALIZAR_IRS_TESTE_NAO_DEFINIDA%\\registos",
         QString::fromUtf8("Erro ao ler as definições: Execucao/Registo [%ATUALIZAR_IRS_TESTE_NAO_DEFINIDA%\\registos] "
                           "usa %ATUALIZAR_IRS_TESTE_NAO_DEFINIDA%, que não está definida.")},
    };
    for (const Caso& caso : casos) {
        Linhas log;
        EXPECT_NO_THROW(GuardarNaPastaRegistos(ComRegisto(caso.valor), linhas_, log, quando_));
        ASSERT_EQ(log.linhas.size(), 1) << caso.valor.toStdString();
        EXPECT_TRUE(log.linhas[0].startsWith(caso.inicio)) << log.linhas[0].toStdString();
    }
}

} // namespace
