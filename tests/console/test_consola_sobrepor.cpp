// --sobrepor: a database that the normal run leaves alone is reinstalled
// exactly, by the overwrite's path, once it is confirmed: with --sim, or
// answered on a terminal; never without either.
#include "CasosNomeados.h"
#include "EstadosConjunto.h"
#include "ImprimirQString.h"
#include "ProcessoConsola.h"
#include "TerminalConsola.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kPergunta = QStringLiteral("Tem a certeza que deseja sobrepor as tabelas de IRS?");
const QString kNaoConfirmada =
    QString::fromUtf8("ERRO: A sobreposição das tabelas de IRS não foi confirmada; nada foi alterado.\n");

// The log of one database reinstalled, as the overwrite's path writes it.
const QStringList kLinhasSobreposicao{
    QString::fromUtf8("Início da atualização da Base de dados Empresa de Teste, Lda."),
    QString::fromUtf8("Tabela de IRS 2026011 já existe."),
    QStringLiteral("A introduzir nova Tabela de IRS 2026011"),
    QStringLiteral("Tabela de IRS 2026011 antiga removida com sucesso."),
    QStringLiteral("Base de Dados atualizada com sucesso."),
    QStringLiteral("Todas as Bases de Dados atualizadas com sucesso."),
};

// How the overwrite is confirmed.
enum class Confirmacao {
    SimSemTerminal,   // --sim, no terminal
    RespostaTerminal, // asked on a terminal, answered yes
    SimNumTerminal,   // --sim on a terminal: nothing asked
};

struct CasoSobrepor {
    const char* nome;
    EstadoConjunto estado;
    Confirmacao confirmacao;
    const char* estadoInicial; // the report's estado_inicial.situacao
};

// What a fresh database holds after an update, to compare with.
const QString& ConteudoDeUmaBaseNova()
{
    static const QString conteudo = [] {
        DefinicoesTeste definicoes;
        return ConteudoIRS(*BaseNoEstado(EstadoConjunto::Completa, definicoes));
    }();
    return conteudo;
}

class Sobrepor : public ::testing::TestWithParam<CasoSobrepor> {};

TEST_P(Sobrepor, ReinstaladaComoUmaBaseNova)
{
    const CasoSobrepor& caso = GetParam();
    const QString esperado = ConteudoDeUmaBaseNova();
    DefinicoesTeste definicoes;
    const auto base = BaseNoEstado(caso.estado, definicoes);
    definicoes.ListarBases({base->Caminho()});
    ASSERT_NE(ConteudoIRS(*base), esperado);
    QTemporaryDir pasta;
    const QString ficheiro = pasta.filePath(QStringLiteral("r.json"));
    QStringList argumentos{QStringLiteral("--base"), base->Caminho(), QStringLiteral("--sobrepor"),
                           QStringLiteral("--relatorio"), ficheiro};
    if (caso.confirmacao != Confirmacao::RespostaTerminal)
        argumentos << QStringLiteral("--sim");

    QStringList saida;
    if (caso.confirmacao == Confirmacao::SimSemTerminal) {
        const SaidaConsola consola = CorrerConsola(argumentos);
        EXPECT_EQ(consola.estado, 0);
        EXPECT_EQ(consola.erros, QString::fromUtf8("INFORMAÇÃO: Todas as Bases de Dados atualizadas com sucesso.\n"));
        saida = consola.saida;
    } else {
        const SaidaTerminal terminal = CorrerConsolaNumTerminal(argumentos, QByteArrayLiteral("s\n"));
        EXPECT_EQ(terminal.estado, 0) << terminal.terminal.toStdString();
        EXPECT_EQ(terminal.perguntou, caso.confirmacao == Confirmacao::RespostaTerminal);
        EXPECT_EQ(terminal.terminal.count(kPergunta), terminal.perguntou ? 1 : 0) << terminal.terminal.toStdString();
        EXPECT_TRUE(terminal.terminal.endsWith(
            QString::fromUtf8("INFORMAÇÃO: Todas as Bases de Dados atualizadas com sucesso.\n")))
            << terminal.terminal.toStdString();
        saida = terminal.saida;
    }

    EXPECT_EQ(saida, QStringList{LinhaDaBase(base->Caminho())} + kLinhasSobreposicao);
    EXPECT_EQ(ConteudoIRS(*base), esperado);
    const QJsonObject r = LerRelatorioJson(ficheiro);
    EXPECT_TRUE(r[QStringLiteral("sobrepor")].toBool());
    const QJsonArray bases = r[QStringLiteral("bases")].toArray();
    ASSERT_EQ(bases.size(), 1);
    const QJsonObject registada = bases[0].toObject();
    EXPECT_EQ(registada[QStringLiteral("resultado")].toString(), QStringLiteral("atualizada"));
    const QJsonObject estadoInicial = registada[QStringLiteral("estado_inicial")].toObject();
    EXPECT_EQ(estadoInicial[QStringLiteral("situacao")].toString(), QString::fromUtf8(caso.estadoInicial));
    // What was replaced, in words.
    EXPECT_FALSE(estadoInicial[QStringLiteral("diferencas")].toArray().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Sobrepor,
    ::testing::Values(
        CasoSobrepor{"ProcedimentoPosteriorComSim", EstadoConjunto::ProcedimentoPosterior, Confirmacao::SimSemTerminal,
                     "diferente"},
        CasoSobrepor{"ProcedimentoPosteriorNumTerminal", EstadoConjunto::ProcedimentoPosterior,
                     Confirmacao::RespostaTerminal, "diferente"},
        CasoSobrepor{"MeioCaminhoOriginalComSim", EstadoConjunto::MeioCaminhoOriginal, Confirmacao::SimSemTerminal,
                     "diferente"},
        CasoSobrepor{"MeioCaminhoOriginalNumTerminal", EstadoConjunto::MeioCaminhoOriginal,
                     Confirmacao::RespostaTerminal, "diferente"},
        CasoSobrepor{"MeioCaminhoOriginalComSimNumTerminal", EstadoConjunto::MeioCaminhoOriginal,
                     Confirmacao::SimNumTerminal, "diferente"},
        CasoSobrepor{"ComOutrasLinhasComSim", EstadoConjunto::ComOutrasLinhas, Confirmacao::SimSemTerminal,
                     "diferente"},
        CasoSobrepor{"ComOutrasLinhasNumTerminal", EstadoConjunto::ComOutrasLinhas, Confirmacao::RespostaTerminal,
                     "diferente"}),
    NomeDoCaso);

// Not confirmed: nothing is touched, and the status says none was done.
struct CasoRecusa {
    const char* nome;
    bool terminal;
    QByteArray resposta;
};

class SobreporNaoConfirmado : public ::testing::TestWithParam<CasoRecusa> {};

TEST_P(SobreporNaoConfirmado, NadaAlterado)
{
    const CasoRecusa& caso = GetParam();
    DefinicoesTeste definicoes;
    const auto base = BaseNoEstado(EstadoConjunto::ComOutrasLinhas, definicoes);
    definicoes.ListarBases({base->Caminho()});
    const QString antes = ConteudoIRS(*base);
    const QStringList argumentos{QStringLiteral("--todas"), QStringLiteral("--sobrepor")};

    if (caso.terminal) {
        const SaidaTerminal terminal = CorrerConsolaNumTerminal(argumentos, caso.resposta);
        EXPECT_EQ(terminal.estado, 2);
        EXPECT_TRUE(terminal.perguntou);
        // The terminal echoes what was typed after the question.
        EXPECT_EQ(terminal.terminal, kPergunta
                                         + QString::fromUtf8(" A tabela de IRS 2026011 vai ser removida e instalada de "
                                                             "novo em 1 Base(s) de Dados, 0 das quais a têm completa "
                                                             "hoje. [s/N] ")
                                         + QString::fromLatin1(caso.resposta) + kNaoConfirmada);
        EXPECT_TRUE(terminal.saida.isEmpty()) << terminal.saida.join(u'\n').toStdString();
    } else {
        const SaidaConsola consola = CorrerConsola(argumentos);
        EXPECT_EQ(consola.estado, 2);
        EXPECT_EQ(consola.erros, QStringLiteral("ERRO: Sem um terminal para confirmar, --sobrepor precisa também de "
                                                "--sim; nada foi alterado.\n"));
        EXPECT_TRUE(consola.saida.isEmpty()) << consola.saida.join(u'\n').toStdString();
    }
    EXPECT_EQ(ConteudoIRS(*base), antes);
}

INSTANTIATE_TEST_SUITE_P(Casos, SobreporNaoConfirmado,
                         ::testing::Values(CasoRecusa{"SemTerminalNemSim", false, {}},
                                           CasoRecusa{"RespostaNao", true, QByteArrayLiteral("n\n")},
                                           CasoRecusa{"RespostaVazia", true, QByteArrayLiteral("\n")}),
                         NomeDoCaso);

// The question counts what the overwrite would do, read without writing:
// every database that can be read is reinstalled, the complete ones too.
TEST(SobreporPergunta, ContaAsReinstaladasEAsCompletas)
{
    DefinicoesTeste definicoes;
    const auto completa = BaseNoEstado(EstadoConjunto::Completa, definicoes);
    const auto outraCompleta = BaseNoEstado(EstadoConjunto::Completa, definicoes);
    const auto outras = BaseNoEstado(EstadoConjunto::ComOutrasLinhas, definicoes);
    const auto nova = BaseNoEstado(EstadoConjunto::Nova, definicoes);
    definicoes.ListarBases({completa->Caminho(), outras->Caminho(), nova->Caminho(),
                            nova->Caminho() + QStringLiteral(".nao-existe"), outraCompleta->Caminho()});
    const QString antesOutras = ConteudoIRS(*outras);
    const QString antesCompleta = ConteudoIRS(*completa);

    const SaidaTerminal terminal =
        CorrerConsolaNumTerminal({QStringLiteral("--todas"), QStringLiteral("--sobrepor")}, QByteArrayLiteral("n\n"));

    EXPECT_EQ(terminal.estado, 2);
    EXPECT_EQ(terminal.terminal,
              kPergunta
                  + QString::fromUtf8(" A tabela de IRS 2026011 vai ser removida e instalada de novo "
                                      "em 4 Base(s) de Dados, 2 das quais a têm completa hoje. 1 "
                                      "Base(s) de Dados não puderam ser lidas. [s/N] n\n")
                  + kNaoConfirmada);
    EXPECT_TRUE(terminal.saida.isEmpty()) << terminal.saida.join(u'\n').toStdString();
    EXPECT_EQ(ConteudoIRS(*outras), antesOutras);
    EXPECT_EQ(ConteudoIRS(*completa), antesCompleta);
    EXPECT_EQ(nova->ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 0);
}

// The pre-flight with --sobrepor says what would be replaced, and writes
// nothing; no question is asked, there is nothing to confirm.
TEST(SobreporVerificar, DizOQueSeriaSubstituido)
{
    DefinicoesTeste definicoes;
    const auto completa = BaseNoEstado(EstadoConjunto::Completa, definicoes);
    const auto outras = BaseNoEstado(EstadoConjunto::ComOutrasLinhas, definicoes);
    const auto nova = BaseNoEstado(EstadoConjunto::Nova, definicoes);
    definicoes.ListarBases({completa->Caminho(), outras->Caminho(), nova->Caminho()});
    const QString antes = ConteudoIRS(*outras);

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--verificar"),
                                                QStringLiteral("--sobrepor"), QStringLiteral("--sim")});

    EXPECT_EQ(consola.estado, 0);
    ASSERT_EQ(consola.saida.size(), 4) << consola.saida.join(u'\n').toStdString();
    EXPECT_TRUE(consola.saida[0].startsWith(completa->Caminho() + QStringLiteral(": seria atualizada: ")));
    EXPECT_TRUE(consola.saida[0].contains(
        QString::fromUtf8("tabela de IRS 2026011 já existe, completa; seria removida e instalada de novo;")))
        << consola.saida[0].toStdString();
    EXPECT_TRUE(consola.saida[1].contains(QString::fromUtf8("tabela de IRS 2026011 já existe, diferente da que esta "
                                                            "versão instala: as linhas da Tabela de IRS 2026011 diferem")))
        << consola.saida[1].toStdString();
    EXPECT_TRUE(consola.saida[1].contains(QString::fromUtf8("instala; seria removida e instalada de novo;")))
        << consola.saida[1].toStdString();
    EXPECT_TRUE(consola.saida[2].contains(QString::fromUtf8("tabela de IRS 2026011 ausente;")))
        << consola.saida[2].toStdString();
    EXPECT_EQ(consola.saida[3], QString::fromUtf8("Verificação concluída: 3 de 3 Base(s) de Dados seria(m) atualizada(s)."));
    EXPECT_TRUE(consola.erros.isEmpty()) << consola.erros.toStdString();
    EXPECT_EQ(ConteudoIRS(*outras), antes);
}

} // namespace
