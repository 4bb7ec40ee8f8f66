#include "BasePayroll.h"
#include "db/Consulta.h"
#include "db/ErroBD.h"
#include "DesignacoesTabelas.h"
#include "ImprimirQString.h"
#include "db/Ligacao.h"
#include "payload/Payload.h"
#include "db/Transacao.h"
#include "shell/Windows1252.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kMensagemVersao = QStringLiteral(
    "Para visualizar as tabelas de IRS nesta opção deverá atualizar para a versão mais recente do Tarvo-V.");

// Each row of a result, each column as the server sent it.
using Linha = std::vector<QByteArray>;

// A payroll database after the withholding-tables script and the procedure
// text have run in it, statement by statement as the runner hands them on.
class ProcedimentoFirebird : public testing::Test {
protected:
    void SetUp() override
    {
        base_.Configurar(ligacao_);
        ligacao_.Abrir();
        Transacao& transacao = ligacao_.TransacaoPadrao();
        const QString script = QString::fromLatin1(CarregarRecursoTexto(QStringLiteral("script_sql")));
        for (const QString& instrucao : script.split(QStringLiteral(";\r\n")))
            if (!instrucao.trimmed().isEmpty())
                transacao.ExecutarImediato(instrucao.trimmed());
        transacao.ExecutarImediato(TextoProcedimentoV_IRS2_DO_SEL());
        transacao.Confirmar();
    }

    std::vector<Linha> Listar(const QString& argumentos)
    {
        Consulta consulta(ligacao_, ligacao_.TransacaoPadrao());
        consulta.DefinirSQL(QStringLiteral("SELECT remuneracao_mensal, taxa_maxima, parcela, parcela_adicional, "
                                           "taxa_efetiva, tabela_num, designacao_tabela FROM v_irs2_do_sel(%1)")
                                .arg(argumentos));
        consulta.Abrir();
        std::vector<Linha> linhas;
        for (bool ha = consulta.TemLinha(); ha; ha = consulta.Proxima()) {
            Linha linha;
            for (int c = 0; c < consulta.Colunas(); ++c)
                linha.push_back(consulta.Bytes(c));
            linhas.push_back(linha);
        }
        return linhas;
    }

    // How many rows of the call have a value in any of the given outputs.
    qint64 ComValor(const QString& argumentos, const QStringList& colunas)
    {
        return base_.Inteiro(QStringLiteral("SELECT COUNT(*) FROM v_irs2_do_sel(%1) WHERE %2 IS NOT NULL")
                                 .arg(argumentos, colunas.join(QStringLiteral(" IS NOT NULL OR "))));
    }

    BasePayroll base_;
    Ligacao ligacao_;
};

TEST_F(ProcedimentoFirebird, OScriptEscreveOConjuntoESubstituiAsLinhasLegadasDe2026)
{
    EXPECT_EQ(base_.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 1);
    EXPECT_EQ(base_.ContarLinhas(QStringLiteral("V_IRS2_EX"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")), 109);
    // The fixture held two rows of 2026 before; only the script's 60 remain.
    EXPECT_EQ(base_.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 60);
    EXPECT_EQ(base_.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2025")), 2);
}

TEST_F(ProcedimentoFirebird, SemAVersaoFalhaENaoListaNada)
{
    for (const char* argumentos : {"2026011, 0", "2026011, 1", "2026011, 0, NULL", "2099011, 8"}) {
        try {
            const std::vector<Linha> linhas = Listar(QString::fromLatin1(argumentos));
            ADD_FAILURE() << argumentos << ": " << linhas.size() << " rows, no error";
        } catch (const ErroBD& erro) {
            EXPECT_TRUE(erro.mensagem().contains(QStringLiteral("EDB_NTQ$_ACESSDENIED"))) << argumentos;
            EXPECT_TRUE(erro.mensagem().contains(kMensagemVersao)) << erro.mensagem().toStdString();
        }
    }
}

TEST_F(ProcedimentoFirebird, ListaDeTabelasDeCadaDisposicao)
{
    base_.Executar(QStringLiteral("INSERT INTO V_IRS2 VALUES (2023011, 2023, 1, CURRENT_DATE, '2023.01.01')"));
    const struct {
        const char* id;
        const QStringList& designacoes;
    } casos[] = {{"2026011", kDesignacoesSete}, {"2023011", kDesignacoesDez}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.id);
        const QString argumentos = QStringLiteral("%1, 0, 1").arg(QLatin1String(caso.id));
        const std::vector<Linha> linhas = Listar(argumentos);
        ASSERT_EQ(linhas.size(), static_cast<std::size_t>(caso.designacoes.size()));
        for (std::size_t t = 0; t < linhas.size(); ++t) {
            EXPECT_EQ(linhas[t][5], QByteArray::number(t + 1));
            EXPECT_EQ(linhas[t][6], ParaWindows1252(caso.designacoes[t]));
        }
        EXPECT_EQ(ComValor(argumentos, {"remuneracao_mensal", "taxa_maxima", "parcela", "parcela_adicional",
                                        "taxa_efetiva"}),
                  0);
    }
    // The em dash and the accents travel as single Windows-1252 bytes.
    EXPECT_EQ(Listar(QStringLiteral("2026011, 0, 1"))[6][6], QByteArray("Tabela VII (Casado \xFAnico titular \x97 Deficiente)"));
}

TEST_F(ProcedimentoFirebird, ATabelaUmListaOsEscaloesComVirgulasDecimais)
{
    const std::vector<Linha> linhas = Listar(QStringLiteral("2026011, 1, 1"));
    ASSERT_EQ(linhas.size(), 12u);
    const std::vector<double> limites = {966.00,  1042.00, 1108.00, 1154.00, 1212.00,  1819.00,
                                         2119.00, 2499.00, 3305.00, 5547.00, 20221.00, 999999.99};
    const std::vector<QByteArray> parcelas = {
        "0,00 \x80",  "0,0875 * 2,60 * ( 1337,54 - R )", "0,1099 * 1,35 * ( 1652,49 - R )",
        "80,79 \x80", "125,22 \x80", "149,83 \x80", "238,97 \x80", "295,34 \x80",
        "355,82 \x80", "386,89 \x80", "590,47 \x80", "905,92 \x80"};
    for (std::size_t e = 0; e < linhas.size(); ++e) {
        EXPECT_DOUBLE_EQ(linhas[e][0].toDouble(), limites[e]) << e + 1;
        EXPECT_EQ(linhas[e][2], parcelas[e]) << e + 1;
    }
    EXPECT_DOUBLE_EQ(linhas[1][1].toDouble(), 8.75);
    EXPECT_DOUBLE_EQ(linhas[1][3].toDouble(), 21.43);
    EXPECT_DOUBLE_EQ(linhas[1][4].toDouble(), 2.3);
    EXPECT_EQ(ComValor(QStringLiteral("2026011, 1, 1"), {"tabela_num", "designacao_tabela"}), 0);
    EXPECT_EQ(ComValor(QStringLiteral("2026011, 1, 1"), {"taxa_efetiva"}), 11);
}

// Each table's mapped combination is one of those it is written under, so
// it lists each of its brackets once; a number the layout lacks, nothing.
TEST_F(ProcedimentoFirebird, CadaTabelaListaCadaEscalaoUmaVez)
{
    const std::vector<std::size_t> escaloes = {12, 12, 10, 7, 7, 8, 6, 0};
    for (std::size_t t = 0; t < escaloes.size(); ++t) {
        const std::vector<Linha> linhas = Listar(QStringLiteral("2026011, %1, 1").arg(t + 1));
        EXPECT_EQ(linhas.size(), escaloes[t]) << "tabela " << t + 1;
        for (std::size_t e = 1; e < linhas.size(); ++e)
            EXPECT_LT(linhas[e - 1][0].toDouble(), linhas[e][0].toDouble()) << "tabela " << t + 1;
    }
}

// The inner join: brackets whose set has no header are never listed. Only the
// table list, which reads no table, answers for any identifier.
TEST_F(ProcedimentoFirebird, EscaloesSemOSeuConjuntoNaoListamNada)
{
    // The fixture's foreign key would refuse such brackets; dropping it
    // needs the table out of use.
    ligacao_.Fechar();
    base_.Executar(QStringLiteral("ALTER TABLE V_IRS2_EX DROP CONSTRAINT FK_V_IRS2_EX_V_IRS2"));
    base_.Executar(QStringLiteral("INSERT INTO V_IRS2_EX VALUES (gen_id(V_IRS2_EX, 1), 2025011, 1, 2, 1, 0, "
                                  "999999.99, 10.00, 5.00, '', 0.00, NULL)"));
    ligacao_.Abrir();
    EXPECT_EQ(base_.ContarLinhas(QStringLiteral("V_IRS2_EX"), QStringLiteral("ID_TBLIRS2_IRS = 2025011")), 1);
    EXPECT_TRUE(Listar(QStringLiteral("2025011, 1, 1")).empty());
    EXPECT_EQ(Listar(QStringLiteral("2025011, 0, 1")).size(), 7u);
}

} // namespace
