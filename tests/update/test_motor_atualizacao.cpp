/*
 * Runs the update engine with three connections over five real test databases and checks what an
 * observer is told. Seguidor records each callback and puts a mark into the same recorder that
 * receives the blocks' lines, so the order of marks and lines can be checked afterwards. The run's
 * general output goes to a second recorder, which keeps the summary apart from the blocks. The
 * databases are then queried to confirm that the reported results match their contents.
 */
#include "update/MotorAtualizacao.h"
#include "update/ExecucaoAtualizacao.h"
#include "BasePayroll.h"
#include "Gravadores.h"
#include "db/Consulta.h"
#include "db/Ligacao.h"
#include "shell/Interrupcao.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <vector>

namespace {

// What a front end hears of the run, with each block's opening marked among
// the blocks' lines, which reach it under the same lock.
struct Seguidor : ObservadorAtualizacao {
    explicit Seguidor(GravadorLinhas& blocos) : blocos_(blocos) {}

    void InicioBaseDados(const QString& caminho) override
    {
        blocos_.Adicionar(QStringLiteral("# ") + caminho);
        abertos << caminho;
    }
    void FimBaseDados(const TurnoBaseDados& turno, qint64 /*duracaoMs*/) override { fechados.push_back(turno); }
    void TurnoIniciado(qsizetype indice, const QString& /*caminho*/) override { iniciados.push_back(indice); }
    void TurnoTerminado(qsizetype indice, const TurnoBaseDados& /*turno*/, qint64 /*duracaoMs*/) override
    {
        terminados.push_back(indice);
    }
    void Resumir(const DestinoLog& destino, const ResumoExecucao& contado) override
    {
        // The copy lets the test check the counts, while EscreverResumo writes the lines expected
        // in the general recorder.
        resumo = contado;
        EscreverResumo(destino, contado);
    }

    QStringList abertos;
    std::vector<TurnoBaseDados> fechados;
    std::vector<qsizetype> iniciados;
    std::vector<qsizetype> terminados;
    // Empty until Resumir is called, so a run that ends without a summary can be told from one
    // that counted nothing.
    std::optional<ResumoExecucao> resumo;

private:
    // Must be the recorder behind the engine's block output, and must outlive this object; with
    // another one the marks would not fall among the lines.
    GravadorLinhas& blocos_;
};

struct Posto {
    Ligacao ligacao;
    // Built from ligacao, which therefore has to be declared first; it is also destroyed after the
    // query that uses it.
    Consulta consulta{ligacao, ligacao.TransacaoPadrao()};
};

// Three workers over five databases, two of which fail at different points: each block comes out
// whole, in the list's order, with the lines its turn wrote, and every turn
// is followed once as it starts and ends.
TEST(MotorAtualizacao, VariosTrabalhadoresEscrevemCadaBlocoInteiroNaOrdemDaLista)
{
    VariantePayroll semModulo;
    semModulo.semModuloV = true;
    VariantePayroll semEstrutura;
    semEstrutura.semTabelaV_IRS2 = true;
    // Matched by index with esperados below: positions 1 and 3 are the ones that fail, with good
    // databases before, between and after them.
    const std::vector<VariantePayroll> variantes{{}, semModulo, {}, semEstrutura, {}};
    const std::vector<ResultadoBase> esperados{ResultadoBase::Atualizada, ResultadoBase::Falhou,
                                               ResultadoBase::Atualizada, ResultadoBase::Falhou,
                                               ResultadoBase::Atualizada};
    std::vector<std::unique_ptr<BasePayroll>> bases;
    QStringList caminhos;
    for (const VariantePayroll& v : variantes) {
        bases.push_back(std::make_unique<BasePayroll>(v));
        caminhos << bases.back()->Caminho();
    }
    // A list creates its elements in place and does not move them, so each query stays beside the
    // connection it was built from.
    std::list<Posto> postos(3);
    std::vector<PostoAtualizacao> doMotor;
    for (Posto& p : postos) {
        // All three take their settings from the first database; which databases to update comes
        // from the paths in the request.
        bases.front()->Configurar(p.ligacao);
        doMotor.push_back({p.ligacao, p.consulta});
    }
    Gravadores geral;
    Gravadores blocos;
    Seguidor seguidor(blocos.linhas);
    PedidoInterrupcao interrupcao;
    MotorAtualizacao motor(PedidoAtualizacao{caminhos, false, QStringLiteral("2026011"), {}}, doMotor,
                           MeiosMotor{QStringLiteral("suporte@exemplo.pt"), interrupcao, geral.destino,
                                      blocos.destino, seguidor});

    motor.Executar();

    EXPECT_EQ(seguidor.abertos, caminhos);
    ASSERT_EQ(seguidor.fechados.size(), caminhos.size());
    // The full output rebuilt from the closed turns: mark, that turn's lines, next mark, and so
    // on. A line of one database written inside another's block, or a block out of order, would
    // make the lists differ.
    QStringList esperadas;
    for (std::size_t i = 0; i < seguidor.fechados.size(); ++i) {
        const TurnoBaseDados& turno = seguidor.fechados[i];
        EXPECT_EQ(turno.caminho, caminhos[static_cast<qsizetype>(i)]);
        EXPECT_EQ(ResultadoDe(turno), esperados[i]) << i;
        EXPECT_FALSE(turno.linhas.isEmpty()) << i;
        esperadas << QStringLiteral("# ") + turno.caminho << turno.linhas;
    }
    EXPECT_EQ(blocos.linhas.linhas, esperadas);
    // Workers may start and end turns in any order, so the indexes are compared as sets; the sizes
    // then rule out an index reported twice.
    EXPECT_EQ(std::set<qsizetype>(seguidor.iniciados.begin(), seguidor.iniciados.end()),
              (std::set<qsizetype>{0, 1, 2, 3, 4}));
    EXPECT_EQ(seguidor.iniciados.size(), 5u);
    EXPECT_EQ(std::set<qsizetype>(seguidor.terminados.begin(), seguidor.terminados.end()),
              (std::set<qsizetype>{0, 1, 2, 3, 4}));
    EXPECT_EQ(seguidor.terminados.size(), 5u);
    ASSERT_TRUE(seguidor.resumo);
    EXPECT_EQ(seguidor.resumo->Quantas(ResultadoBase::Atualizada), 3);
    EXPECT_EQ(seguidor.resumo->Total(), 5);
    // The run's own lines are the summary's alone.
    EXPECT_EQ(geral.linhas.linhas, (QStringList{QStringLiteral("3 Base(s) de Dados atualizada(s) com successo"),
                                                QStringLiteral("Occorreram erros em 2 Base(s) de Dados")}));
    for (std::size_t i : {0u, 2u, 4u})
        EXPECT_EQ(bases[i]->ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 1);
    // Only the database at 1 is asked, since the one at 3 was created without the table V_IRS2 and
    // has nothing to count.
    EXPECT_EQ(bases[1]->ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 0);
}

} // namespace
