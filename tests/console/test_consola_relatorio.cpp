// --relatorio: the JSON report, read back as a reader would.
#include "BasePayroll.h"
#include "DefinicoesTeste.h"
#include "payload/Payload.h"
#include "ImprimirQString.h"
#include "ProcessoConsola.h"
#include "shell/Windows1252.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QJsonObject LerRelatorio(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(f.readAll(), &erro);
    EXPECT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
    return documento.object();
}

QString Sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QStringList Textos(const QJsonValue& valor)
{
    QStringList textos;
    for (const QJsonValue& v : valor.toArray())
        textos << v.toString();
    return textos;
}

VariantePayroll Empresa(const char* nome)
{
    VariantePayroll v;
    v.nomeEmpresa = QString::fromUtf8(nome);
    return v;
}

TEST(Relatorio, TresBasesComASegundaInalcancavel)
{
    BasePayroll primeira(Empresa("Primeira"));
    BasePayroll terceira(Empresa("Terceira, Açores"));
    const QString inalcancavel = primeira.Caminho() + QStringLiteral(".nao-existe");
    DefinicoesTeste definicoes;
    definicoes.ListarBases({primeira.Caminho(), inalcancavel, terceira.Caminho()});
    QTemporaryDir pasta;
    const QString ficheiro = pasta.filePath(QStringLiteral("relatório.json"));
    const QDateTime antes = QDateTime::currentDateTimeUtc().addMSecs(-1);

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), ficheiro});

    const QDateTime depois = QDateTime::currentDateTimeUtc().addMSecs(1);
    ASSERT_EQ(consola.estado, 1);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf8("relatório.json")});
    const QJsonObject r = LerRelatorio(ficheiro);
    EXPECT_EQ(r[QStringLiteral("ferramenta")].toString(), QStringLiteral("atualizar-irs-consola"));
    EXPECT_FALSE(r[QStringLiteral("versao")].toString().isEmpty());
    EXPECT_EQ(r[QStringLiteral("modo")].toString(), QStringLiteral("atualizacao"));
    EXPECT_EQ(r[QStringLiteral("conjunto")].toString(), QStringLiteral("2026011"));
    QFile script(QStringLiteral(SCRIPT_SQL));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_EQ(r[QStringLiteral("sha256_script")].toString(), Sha256(script.readAll()));
    EXPECT_EQ(r[QStringLiteral("sha256_procedimento")].toString(), Sha256(ParaWindows1252(TextoProcedimentoV_IRS2_DO_SEL())));
    const QDateTime inicio = QDateTime::fromString(r[QStringLiteral("inicio")].toString(), Qt::ISODateWithMs);
    const QDateTime fim = QDateTime::fromString(r[QStringLiteral("fim")].toString(), Qt::ISODateWithMs);
    EXPECT_TRUE(antes <= inicio && inicio <= fim && fim <= depois)
        << r[QStringLiteral("inicio")].toString().toStdString() << " " << r[QStringLiteral("fim")].toString().toStdString();
    EXPECT_EQ(r[QStringLiteral("maquina")].toString(), QSysInfo::machineHostName());
    EXPECT_FALSE(r[QStringLiteral("utilizador")].toString().isEmpty());
    EXPECT_EQ(r[QStringLiteral("codigo_saida")].toInt(), 1);
    EXPECT_TRUE(r[QStringLiteral("interrompida_por")].isNull());
    EXPECT_TRUE(r[QStringLiteral("erro")].isNull());

    const QJsonArray bases = r[QStringLiteral("bases")].toArray();
    ASSERT_EQ(bases.size(), 3);
    const QStringList caminhos{primeira.Caminho(), inalcancavel, terceira.Caminho()};
    const QJsonValue empresas[] = {QStringLiteral("Primeira"), QJsonValue::Null, QString::fromUtf8("Terceira, Açores")};
    const QString resultados[] = {QStringLiteral("atualizada"), QStringLiteral("falhou"), QStringLiteral("atualizada")};
    QStringList todasAsLinhas;
    for (qsizetype i = 0; i < 3; ++i) {
        const QJsonObject base = bases[i].toObject();
        EXPECT_EQ(base[QStringLiteral("caminho")].toString(), caminhos[i]);
        EXPECT_EQ(base[QStringLiteral("empresa")], empresas[i]);
        EXPECT_EQ(base[QStringLiteral("resultado")].toString(), resultados[i]);
        EXPECT_TRUE(base[QStringLiteral("duracao_ms")].isDouble());
        EXPECT_GE(base[QStringLiteral("duracao_ms")].toDouble(), 0);
        todasAsLinhas << Textos(base[QStringLiteral("linhas")]);
    }
    EXPECT_EQ(Textos(bases[1].toObject()[QStringLiteral("linhas")]),
              (QStringList{
                  LinhaDaBase(inalcancavel), QString::fromUtf8("Erro ao ligar à Base de Dados [%1]").arg(inalcancavel),
                  QStringLiteral("I/O error during \"open\" operation for file \"%1\"").arg(inalcancavel),
                  QStringLiteral("Error while trying to open file"), QStringLiteral("No such file or directory")}));
    EXPECT_EQ(Textos(r[QStringLiteral("linhas_gerais")]),
              (QStringList{"2 Base(s) de Dados atualizada(s) com successo", "Occorreram erros em 1 Base(s) de Dados",
                           QString::fromUtf8("Bases de Dados que não ficaram completas (1):"),
                           QString::fromUtf8("- %1: não foi possível ligar à Base de Dados").arg(inalcancavel)}));
    EXPECT_EQ(todasAsLinhas + Textos(r[QStringLiteral("linhas_gerais")]), consola.saida);
}

TEST(Relatorio, OsResultadosDaVerificacaoPrevia)
{
    VariantePayroll presente;
    presente.comConjunto2026011 = true;
    BasePayroll nova;
    BasePayroll comConjunto(presente);
    const QString inalcancavel = nova.Caminho() + QStringLiteral(".nao-existe");
    DefinicoesTeste definicoes;
    definicoes.ListarBases({nova.Caminho(), comConjunto.Caminho(), inalcancavel});
    QTemporaryDir pasta;
    const QString ficheiro = pasta.filePath(QStringLiteral("r.json"));

    const SaidaConsola consola =
        CorrerConsola({QStringLiteral("--verificar"), QStringLiteral("--relatorio=") + ficheiro, QStringLiteral("--todas")});

    EXPECT_EQ(consola.estado, 1);
    const QJsonObject r = LerRelatorio(ficheiro);
    EXPECT_EQ(r[QStringLiteral("modo")].toString(), QStringLiteral("verificacao"));
    const QJsonArray bases = r[QStringLiteral("bases")].toArray();
    ASSERT_EQ(bases.size(), 3);
    const QJsonObject b0 = bases[0].toObject(), b1 = bases[1].toObject(), b2 = bases[2].toObject();
    EXPECT_EQ(b0[QStringLiteral("resultado")].toString(), QStringLiteral("seria_atualizada"));
    EXPECT_EQ(b0[QStringLiteral("empresa")].toString(), QStringLiteral("Empresa de Teste, Lda."));
    EXPECT_EQ(b0[QStringLiteral("verificacao")].toObject(),
              (QJsonObject{{"ligacao", true},
                           {"estrutura", true},
                           {"modulo", true},
                           {"conjunto", "ausente"},
                           {"em_falta", QJsonArray()},
                           {"outras_ligacoes", QJsonArray()}}));
    EXPECT_EQ(b1[QStringLiteral("resultado")].toString(), QStringLiteral("falharia"));
    EXPECT_EQ(b1[QStringLiteral("verificacao")].toObject()[QStringLiteral("conjunto")].toString(), QStringLiteral("diferente"));
    EXPECT_EQ(b2[QStringLiteral("resultado")].toString(), QStringLiteral("falharia"));
    EXPECT_TRUE(b2[QStringLiteral("empresa")].isNull());
    EXPECT_TRUE(b2[QStringLiteral("verificacao")].toObject()[QStringLiteral("ligacao")].toString().contains("nao-existe"));
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_EQ(Textos(bases[i].toObject()[QStringLiteral("linhas")]), QStringList{consola.saida[i]});
    EXPECT_EQ(Textos(r[QStringLiteral("linhas_gerais")]), QStringList{consola.saida.last()});
}

// Also when the settings can't be read: the report says why.
TEST(Relatorio, EscritoQuandoNadaSePodeFazer)
{
    DefinicoesTeste definicoes;
    QTemporaryDir pasta;
    const QString ficheiro = pasta.filePath(QStringLiteral("r.json"));

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), ficheiro});

    EXPECT_EQ(consola.estado, 2);
    const QJsonObject r = LerRelatorio(ficheiro);
    EXPECT_EQ(r[QStringLiteral("codigo_saida")].toInt(), 2);
    EXPECT_TRUE(r[QStringLiteral("erro")].toString().startsWith(QStringLiteral("Chave do Registry [")));
    EXPECT_TRUE(r[QStringLiteral("bases")].toArray().isEmpty());
}

// A report that can't be created stops the run before any database, with
// one line of the program's own: a missing folder, a folder where nobody
// may create a file (root included), a folder in the report's place.
struct CasoSemEscrita {
    const char* nome;
    QString ficheiro; // <pasta>: a temporary folder
};

void PrintTo(const CasoSemEscrita& caso, std::ostream* os)
{
    *os << caso.nome;
}

class RelatorioSemEscrita : public ::testing::TestWithParam<CasoSemEscrita> {};

TEST_P(RelatorioSemEscrita, RecusadoAntesDeQualquerBaseNumaLinha)
{
    BasePayroll base;
    DefinicoesTeste definicoes;
    definicoes.ListarBases({base.Caminho()});
    QTemporaryDir pasta;
    const QString ficheiro = QString(GetParam().ficheiro).replace(QStringLiteral("<pasta>"), pasta.path());
    const bool existia = QFileInfo::exists(ficheiro);

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), ficheiro});

    EXPECT_EQ(consola.estado, 2);
    EXPECT_TRUE(consola.saida.isEmpty());
    EXPECT_TRUE(consola.erros.startsWith(QString::fromUtf8("ERRO: Não foi possível criar o relatório ") + ficheiro + ": "))
        << consola.erros.toStdString();
    EXPECT_EQ(consola.erros.count(u'\n'), 1) << consola.erros.toStdString();
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 0);
    EXPECT_EQ(QFileInfo::exists(ficheiro), existia);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "nothing left behind";
}

INSTANTIATE_TEST_SUITE_P(Lugares, RelatorioSemEscrita,
                         ::testing::Values(CasoSemEscrita{"PastaQueNaoExiste", QStringLiteral("<pasta>/nao-existe/r.json")},
                                           CasoSemEscrita{"PastaSemEscrita", QStringLiteral("/proc/r.json")},
                                           CasoSemEscrita{"UmaPasta", QStringLiteral("<pasta>")}),
                         [](const auto& info) { return info.param.nome; });

// A link planted where the report goes: the report replaces the link, and
// the file it pointed at keeps its bytes.
TEST(Relatorio, UmaLigacaoSimbolicaESubstituidaNuncaSeguida)
{
    BasePayroll base;
    DefinicoesTeste definicoes;
    definicoes.ListarBases({base.Caminho()});
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(QStringLiteral("alvo"));
    const QString ficheiro = pasta.filePath(QStringLiteral("r.json"));
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bytes que ficam\n");
    }
    ASSERT_TRUE(QFile::link(alvo, ficheiro));

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), ficheiro});

    EXPECT_EQ(consola.estado, 0) << consola.erros.toStdString();
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("bytes que ficam\n"));
    EXPECT_FALSE(QFileInfo(ficheiro).isSymLink());
    EXPECT_EQ(LerRelatorio(ficheiro)[QStringLiteral("codigo_saida")].toInt(), 0);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"alvo", "r.json"}));
}

} // namespace
