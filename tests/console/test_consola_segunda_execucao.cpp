// A second run over databases that a first run left complete, beside ones
// that fail or are left alone: a complete one is done, the status says so,
// and the pre-flight says the same before it.
#include "CasosNomeados.h"
#include "EstadosConjunto.h"
#include "ImprimirQString.h"
#include "JanelaAplicar.h"
#include "ProcessoConsola.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

const QString kInicio = QString::fromUtf8("Início da atualização da Base de dados Empresa de Teste, Lda.");
const QString kJaExiste = QString::fromUtf8("Tabela de IRS 2026011 já existe.");

// A listed database in a state, or (nothing) a path where none exists.
using Listada = std::optional<EstadoConjunto>;

struct CasoSegunda {
    const char* nome;
    std::vector<Listada> listadas;
    int estado;
    QString erros;                  // standard error, whole
    QStringList resultados;         // per database
    std::vector<QJsonValue> estados; // estado_inicial's situacao per database, null when not reached
};

QStringList Textos(const QJsonValue& valor)
{
    QStringList textos;
    for (const QJsonValue& v : valor.toArray())
        textos << v.toString();
    return textos;
}

class SegundaExecucao : public ::testing::TestWithParam<CasoSegunda> {};

TEST_P(SegundaExecucao, EstadoSaidaDeErroERelatorio)
{
    const CasoSegunda& caso = GetParam();
    DefinicoesTeste definicoes;
    std::vector<std::unique_ptr<BasePayroll>> bases;
    QStringList caminhos;
    for (const Listada& l : caso.listadas) {
        if (!l) {
            caminhos << bases.front()->Caminho() + QStringLiteral(".nao-existe");
            continue;
        }
        bases.push_back(BaseNoEstado(*l, definicoes));
        caminhos << bases.back()->Caminho();
    }
    definicoes.ListarBases(caminhos);
    QTemporaryDir pasta;
    const QString ficheiro = pasta.filePath(QStringLiteral("r.json"));

    const SaidaConsola verificacao = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--verificar")});
    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), ficheiro});

    EXPECT_EQ(verificacao.estado, caso.estado) << verificacao.saida.join(u'\n').toStdString();
    EXPECT_EQ(consola.estado, caso.estado);
    EXPECT_EQ(SemResumoDeFalhas(consola.erros), caso.erros);
    const QJsonObject r = LerRelatorioJson(ficheiro);
    EXPECT_EQ(r[QStringLiteral("codigo_saida")].toInt(), caso.estado);
    EXPECT_TRUE(r[QStringLiteral("sobrepor")].isBool());
    EXPECT_FALSE(r[QStringLiteral("sobrepor")].toBool());
    const QJsonArray registadas = r[QStringLiteral("bases")].toArray();
    ASSERT_EQ(registadas.size(), caminhos.size());
    QStringList todasAsLinhas;
    QJsonObject resumo{{"atualizada", 0},  {"ja_instalada", 0}, {"falhou", 0},
                       {"nao_tentada", 0}, {"desconhecido", 0}, {"ignorada", 0}};
    for (qsizetype i = 0; i < caminhos.size(); ++i) {
        const QJsonObject base = registadas[i].toObject();
        EXPECT_EQ(base[QStringLiteral("resultado")].toString(), caso.resultados[i]) << i;
        EXPECT_EQ(base[QStringLiteral("estado_inicial")].toObject()[QStringLiteral("situacao")],
                  caso.estados[static_cast<std::size_t>(i)])
            << i;
        if (caso.estados[static_cast<std::size_t>(i)].isNull()) {
            EXPECT_TRUE(base[QStringLiteral("estado_inicial")].isNull()) << i;
        }
        // A complete set is logged as the window logs it.
        if (caso.resultados[i] == QStringLiteral("ja_instalada")) {
            EXPECT_EQ(Textos(base[QStringLiteral("linhas")]),
                      (QStringList{LinhaDaBase(caminhos[i]), kInicio, kJaExiste}));
        }
        todasAsLinhas << Textos(base[QStringLiteral("linhas")]);
        resumo[caso.resultados[i]] = resumo[caso.resultados[i]].toInt() + 1;
    }
    resumo[QStringLiteral("total")] = caminhos.size();
    QJsonObject lido = r[QStringLiteral("resumo")].toObject();
    // Every database but the complete ones is among the failures.
    EXPECT_EQ(lido.take(QStringLiteral("falhas")).toArray().size(),
              caminhos.size() - resumo[QStringLiteral("atualizada")].toInt() - resumo[QStringLiteral("ja_instalada")].toInt());
    EXPECT_EQ(lido, resumo);
    EXPECT_EQ(todasAsLinhas + Textos(r[QStringLiteral("linhas_gerais")]), consola.saida);
    if (caso.estado == 0) {
        EXPECT_FALSE(consola.erros.contains(QStringLiteral("ERRO"))) << consola.erros.toStdString();
    }
}

const QJsonValue kNulo = QJsonValue::Null;

INSTANTIATE_TEST_SUITE_P(
    Casos, SegundaExecucao,
    ::testing::Values(
        CasoSegunda{"DuasCompletas",
                    {EstadoConjunto::Completa, EstadoConjunto::Completa},
                    0,
                    QString::fromUtf8("INFORMAÇÃO: Tabela de IRS 2026011 já instalada em 2 Base(s) de Dados; nada a fazer.\n"),
                    {"ja_instalada", "ja_instalada"},
                    {"completa", "completa"}},
        CasoSegunda{"UmaCompletaEUmaNova",
                    {EstadoConjunto::Completa, EstadoConjunto::Nova},
                    0,
                    QString::fromUtf8("INFORMAÇÃO: 1 Base(s) de Dados atualizada(s) com sucesso; Tabela de IRS 2026011 "
                                      "já instalada em 1 Base(s) de Dados.\n"),
                    {"ja_instalada", "atualizada"},
                    {"completa", "ausente"}},
        CasoSegunda{"UmaCompletaEUmaQueFalha",
                    {EstadoConjunto::Completa, std::nullopt},
                    1,
                    QString::fromUtf8("AVISO: Tabela de IRS 2026011 já instalada em 1 Base(s) de Dados\n"
                                      "Ocorreram erros em 1 Base(s) de Dados\n"),
                    {"ja_instalada", "falhou"},
                    {"completa", kNulo}},
        CasoSegunda{"UmaCompletaEUmaAMeioCaminho",
                    {EstadoConjunto::Completa, EstadoConjunto::MeioCaminho},
                    0,
                    QString::fromUtf8("INFORMAÇÃO: 1 Base(s) de Dados atualizada(s) com sucesso; Tabela de IRS 2026011 "
                                      "já instalada em 1 Base(s) de Dados.\n"),
                    {"ja_instalada", "atualizada"},
                    {"completa", "a completar"}},
        CasoSegunda{"DeixadaComoEsta",
                    {EstadoConjunto::ComOutrasLinhas},
                    2,
                    QStringLiteral("ERRO: Nenhuma Base de Dados foi atualizada com sucesso.\n"),
                    {"falhou"},
                    {"diferente"}},
        CasoSegunda{"ProcedimentoPosteriorDeixadoComoEsta",
                    {EstadoConjunto::ProcedimentoPosterior},
                    2,
                    QStringLiteral("ERRO: Nenhuma Base de Dados foi atualizada com sucesso.\n"),
                    {"falhou"},
                    {"diferente"}},
        CasoSegunda{"UmaCompletaEUmaDeixadaComoEsta",
                    {EstadoConjunto::Completa, EstadoConjunto::ComOutrasLinhas},
                    1,
                    QString::fromUtf8("AVISO: Tabela de IRS 2026011 já instalada em 1 Base(s) de Dados\n"
                                      "Ocorreram erros em 1 Base(s) de Dados\n"),
                    {"ja_instalada", "falhou"},
                    {"completa", "diferente"}}),
    NomeDoCaso);

// The window keeps its boxes: there a complete set is still a refusal.
TEST(SegundaExecucaoNaJanela, UmaBaseCompletaAindaECaixaDeErro)
{
    DefinicoesTeste definicoes;
    const auto base = BaseNoEstado(EstadoConjunto::Completa, definicoes);
    definicoes.ListarBases({base->Caminho()});

    const AplicarNaJanela janela = AplicarComJanela(1);

    EXPECT_EQ(janela.log, (QStringList{kInicio, kJaExiste, QStringLiteral("Nenhuma Base de Dados foi atualizada com sucesso.")}));
    EXPECT_EQ(janela.caixas, QStringLiteral("ERRO: Nenhuma Base de Dados foi atualizada com sucesso.\n"));
}

} // namespace
