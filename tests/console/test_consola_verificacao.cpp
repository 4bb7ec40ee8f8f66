// --verificar: what the update would meet in each database, one line each,
// and not one byte of the databases written.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "DefinicoesTeste.h"
#include "ImprimirQString.h"
#include "OutrosNomes.h"
#include "ProcessoConsola.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString kEmpresa = QStringLiteral("empresa \"Empresa de Teste, Lda.\"");
const QString kEstrutura = QStringLiteral("estrutura suportada");
const QString kModulo = QString::fromUtf8("módulo de Vencimentos registado");
const QString kAusente = QString::fromUtf8("tabela de IRS 2026011 ausente");
const QString kLivre = QString::fromUtf8("sem outras ligações: o procedimento V_IRS2_DO_SEL pode ser redefinido");

QString Linha(const QString& caminho, const QString& veredicto, const QStringList& partes)
{
    return QStringLiteral("%1: %2: %3.").arg(caminho, veredicto, partes.join(QStringLiteral("; ")));
}

QString Linha(const QString& caminho, bool atualizaria, const QStringList& partes)
{
    return Linha(caminho, atualizaria ? QStringLiteral("seria atualizada") : QString::fromUtf8("não seria atualizada"),
                 partes);
}

QByteArray Conteudo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The pages that differ between two copies of a database file, by page type.
// Any attachment moves the header's counters and marks its transactions in
// the transaction inventory; a write would change a page of another kind.
std::vector<int> TiposDePaginasAlteradas(const QByteArray& antes, const QByteArray& depois)
{
    std::vector<int> tipos;
    const qsizetype tamanhoPagina = qFromLittleEndian<quint16>(antes.constData() + 16);
    for (qsizetype p = 0; p * tamanhoPagina < antes.size(); ++p) {
        const QByteArray a = antes.mid(p * tamanhoPagina, tamanhoPagina);
        if (a != depois.mid(p * tamanhoPagina, tamanhoPagina))
            tipos.push_back(static_cast<unsigned char>(a[0]));
    }
    return tipos;
}

// The old versions that the fixture's own edits left: the engine collects
// them when a reader meets them, which writes pages whoever reads.
bool Varrer(const QString& caminho)
{
    return QProcess::execute(QStringLiteral(GFIX), {QStringLiteral("-sweep"), QStringLiteral("-user"),
                                                    QStringLiteral("SYSDBA"), caminho}) == 0;
}

constexpr int kPaginaCabecalho = 1;
constexpr int kPaginaTransacoes = 3;

TEST(Verificar, UmaLinhaPorBaseUmResumoENadaEscrito)
{
    VariantePayroll presente, semV_IRS2, semModulo, semTabelaModulo, aMeio;
    presente.comConjunto2026011 = true;
    aMeio.legadoFalha = true;
    semV_IRS2.semTabelaV_IRS2 = true;
    semModulo.semModuloV = true;
    semTabelaModulo.semTabelaModulo = true;
    std::vector<std::unique_ptr<BasePayroll>> bases;
    for (const VariantePayroll& v :
         {VariantePayroll{}, presente, semV_IRS2, semModulo, semTabelaModulo, VariantePayroll{}, aMeio})
        bases.push_back(std::make_unique<BasePayroll>(v));
    QStringList caminhos;
    for (const auto& b : bases)
        caminhos << b->Caminho();
    DefinicoesTeste definicoes;
    // The last two get the whole installation; on the last a trigger
    // refuses the legacy rows, and goes: this program's half-way state.
    definicoes.ListarBases(caminhos);
    ASSERT_EQ(CorrerConsola({QStringLiteral("--base"), caminhos[5]}).estado, 0);
    ASSERT_EQ(CorrerConsola({QStringLiteral("--base"), caminhos[6]}).estado, 2);
    bases.back()->Executar(QStringLiteral("DROP TRIGGER V_IRS_FALHA"));
    const QString inalcancavel = caminhos.first() + QStringLiteral(".nao-existe");
    caminhos.insert(1, inalcancavel);
    definicoes.ListarBases(caminhos);
    std::vector<QByteArray> antes;
    for (const auto& b : bases) {
        ASSERT_TRUE(Varrer(b->Caminho()));
        antes.push_back(Conteudo(b->Caminho()));
    }

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--verificar")});

    ASSERT_EQ(consola.saida.size(), 9) << consola.saida.join(u'\n').toStdString();
    EXPECT_EQ(consola.saida[0], Linha(caminhos[0], true, {kEmpresa, kEstrutura, kModulo, kAusente, kLivre}));
    EXPECT_TRUE(consola.saida[1].startsWith(inalcancavel + QString::fromUtf8(": não seria atualizada: não foi possível ligar (I/O error")))
        << consola.saida[1].toStdString();
    EXPECT_EQ(consola.saida[2],
              Linha(caminhos[2], false,
                    {kEmpresa, kEstrutura, kModulo,
                     QString::fromUtf8("tabela de IRS 2026011 já existe, diferente da que esta versão instala: as "
                                       "linhas da Tabela de IRS 2026011 diferem das que esta versão instala, as linhas "
                                       "de IRS de 2026 diferem das que esta versão instala e o procedimento "
                                       "V_IRS2_DO_SEL difere do que esta versão instala"),
                     kLivre}));
    EXPECT_EQ(consola.saida[3],
              Linha(caminhos[3], false, {kEmpresa, QString::fromUtf8("estrutura não suportada (sem V_IRS2)"), kModulo, kLivre}));
    EXPECT_EQ(consola.saida[4], Linha(caminhos[4], false,
                                      {kEmpresa, kEstrutura, QString::fromUtf8("módulo de Vencimentos não registado"),
                                       kAusente, kLivre}));
    EXPECT_TRUE(consola.saida[5].startsWith(
        caminhos[5] + QString::fromUtf8(": não seria atualizada: ") + kEmpresa + "; " + kEstrutura + QString::fromUtf8("; não foi possível ler o módulo (")))
        << consola.saida[5].toStdString();
    EXPECT_TRUE(consola.saida[5].contains(QStringLiteral("NTQ$MODULE"))) << consola.saida[5].toStdString();
    EXPECT_EQ(consola.saida[6], Linha(caminhos[6], QString::fromUtf8("já instalada"),
                                      {kEmpresa, kEstrutura, kModulo,
                                       QString::fromUtf8("tabela de IRS 2026011 já existe, completa"), kLivre}));
    EXPECT_EQ(consola.saida[7],
              Linha(caminhos[7], true,
                    {kEmpresa, kEstrutura, kModulo,
                     QString::fromUtf8("tabela de IRS 2026011 já existe, incompleta: faltam as linhas de IRS de 2026"),
                     kLivre}));
    EXPECT_EQ(consola.saida[8], QString::fromUtf8("Verificação concluída: 2 de 8 Base(s) de Dados seria(m) atualizada(s); "
                                                  "Tabela de IRS 2026011 já instalada em 1 Base(s) de Dados."));
    EXPECT_EQ(consola.estado, 1);
    EXPECT_TRUE(consola.erros.isEmpty()) << consola.erros.toStdString();

    for (std::size_t i = 0; i < bases.size(); ++i) {
        const QByteArray depois = Conteudo(bases[i]->Caminho());
        ASSERT_EQ(depois.size(), antes[i].size());
        for (const int tipo : TiposDePaginasAlteradas(antes[i], depois))
            EXPECT_TRUE(tipo == kPaginaCabecalho || tipo == kPaginaTransacoes)
                << bases[i]->Caminho().toStdString() << ": a page of type " << tipo << " was written";
    }
}

struct CasoEstado {
    const char* nome;
    std::vector<bool> presentes; // per database: the set already there
    int estado;
};

class EstadoDaVerificacao : public ::testing::TestWithParam<CasoEstado> {};

TEST_P(EstadoDaVerificacao, Estado0SoQuandoTodasSeriamAtualizadas)
{
    std::vector<std::unique_ptr<BasePayroll>> bases;
    QStringList caminhos;
    for (const bool presente : GetParam().presentes) {
        VariantePayroll v;
        v.comConjunto2026011 = presente;
        bases.push_back(std::make_unique<BasePayroll>(v));
        caminhos << bases.back()->Caminho();
    }
    DefinicoesTeste definicoes;
    definicoes.ListarBases(caminhos);

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--verificar")});

    EXPECT_EQ(consola.estado, GetParam().estado) << consola.saida.join(u'\n').toStdString();
    EXPECT_EQ(consola.saida.size(), caminhos.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, EstadoDaVerificacao,
                         ::testing::Values(CasoEstado{"TodasSeriamAtualizadas", {false, false}, 0},
                                           CasoEstado{"UmaSimUmaNao", {false, true}, 1},
                                           CasoEstado{"Nenhuma", {true}, 2}),
                         NomeDoCaso);

} // namespace

namespace {

// The pre-flight predicts the run: over the same list, every database's
// verdict is the outcome of the run that follows, also for a database listed
// twice (the second time the run meets the set it has just installed) and
// for the states with the set present that the run completes or leaves.
enum class Estado { Nova, AMeio, ProcedimentoPosterior };

struct Entrada {
    int base;
    OutroNome nome = OutroNome::Proprio;
};

struct CasoLista {
    const char* nome;
    std::vector<Estado> bases;
    std::vector<Entrada> lista;
    QStringList resultados; // the run's, per entry
};

QStringList Resultados(const QString& relatorio)
{
    QFile f(relatorio);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList resultados;
    for (const QJsonValue& base : QJsonDocument::fromJson(f.readAll()).object()[QStringLiteral("bases")].toArray())
        resultados << base.toObject()[QStringLiteral("resultado")].toString();
    return resultados;
}

class ListaVerificada : public ::testing::TestWithParam<CasoLista> {};

TEST_P(ListaVerificada, CadaVeredictoEOResultadoDaExecucaoSeguinte)
{
    const CasoLista& caso = GetParam();
    std::vector<std::unique_ptr<BasePayroll>> bases;
    DefinicoesTeste definicoes;
    for (const Estado estado : caso.bases) {
        VariantePayroll variante;
        variante.legadoFalha = estado == Estado::AMeio;
        bases.push_back(std::make_unique<BasePayroll>(variante));
        if (estado == Estado::Nova)
            continue;
        definicoes.ListarBases({bases.back()->Caminho()});
        ASSERT_EQ(CorrerConsola({QStringLiteral("--todas")}).estado, estado == Estado::AMeio ? 2 : 0);
        if (estado == Estado::AMeio)
            bases.back()->Executar(QStringLiteral("DROP TRIGGER V_IRS_FALHA"));
        else
            bases.back()->Executar(QStringLiteral(
                "ALTER PROCEDURE v_irs2_do_sel (id p_integer, tabela p_smallint, version_check p_smallint = null) "
                "RETURNS (remuneracao_mensal p_numeric53, taxa_maxima p_numeric53, parcela vrchar100, "
                "parcela_adicional p_numeric53, taxa_efetiva p_numeric53, tabela_num p_smallint, "
                "designacao_tabela vrchar100) AS BEGIN tabela_num = 8; SUSPEND; END"));
    }
    QStringList caminhos;
    int numero = 0;
    for (const Entrada& e : caso.lista)
        caminhos << NomeDaBase(bases[static_cast<std::size_t>(e.base)]->Caminho(), e.nome, numero++);
    definicoes.ListarBases(caminhos);
    QTemporaryDir pasta;

    const SaidaConsola verificacao = CorrerConsola(
        {QStringLiteral("--todas"), QStringLiteral("--verificar"), QStringLiteral("--relatorio"), pasta.filePath("v.json")});
    const SaidaConsola execucao =
        CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), pasta.filePath("e.json")});

    QStringList previstos = Resultados(pasta.filePath("v.json"));
    previstos.replaceInStrings(QStringLiteral("seria_atualizada"), QStringLiteral("atualizada"))
        .replaceInStrings(QStringLiteral("falharia"), QStringLiteral("falhou"));
    EXPECT_EQ(Resultados(pasta.filePath("e.json")), caso.resultados) << execucao.saida.join(u'\n').toStdString();
    EXPECT_EQ(previstos, caso.resultados) << verificacao.saida.join(u'\n').toStdString();
    EXPECT_EQ(verificacao.estado, execucao.estado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ListaVerificada,
    ::testing::Values(CasoLista{"AMesmaDuasVezes", {Estado::Nova}, {{0}, {0}}, {"atualizada", "ja_instalada"}},
                      CasoLista{"AMesmaPorOutroCaminho",
                                {Estado::Nova},
                                {{0}, {0, OutroNome::ComPonto}},
                                {"atualizada", "ja_instalada"}},
                      CasoLista{"AMesmaPorLigacaoFisica",
                                {Estado::Nova},
                                {{0, OutroNome::LigacaoFisica}, {0}, {0, OutroNome::LigacaoSimbolica}},
                                {"atualizada", "ja_instalada", "ja_instalada"}},
                      CasoLista{"TresVezesEntreOutra",
                                {Estado::Nova, Estado::Nova},
                                {{0}, {1}, {0}, {0}},
                                {"atualizada", "atualizada", "ja_instalada", "ja_instalada"}},
                      CasoLista{"AMeioDuasVezes", {Estado::AMeio}, {{0}, {0}}, {"atualizada", "ja_instalada"}},
                      CasoLista{"ProcedimentoPosteriorDuasVezes",
                                {Estado::ProcedimentoPosterior, Estado::Nova},
                                {{0}, {1}, {0}},
                                {"falhou", "atualizada", "falhou"}}),
    NomeDoCaso);

} // namespace
