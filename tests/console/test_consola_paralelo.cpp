// --paralelo against one database at a time, through the real console: the
// same log, in the list's order, the same boxes, report and databases; and a
// signal that stops all its workers at a COMMIT.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "ConsolaComDefinicoes.h"
#include "DefinicoesTeste.h"
#include "EstadosConjunto.h"
#include "ImprimirQString.h"
#include "OutrosNomes.h"
#include "ProcessoConsola.h"
#include "TerminalConsola.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A listed database: a payroll variant, or a path where nothing exists.
using Listada = std::optional<VariantePayroll>;

// Holds a value, so Copia creates a database for it, with the default variant. The optional's two
// states are what tell a real database from a path with nothing behind it.
const Listada kNova = VariantePayroll{};
// Empty, so Copia adds a path to the list but no database. From there on the positions in the list
// and in the databases differ.
const Listada kInalcancavel = std::nullopt;

Listada ComConjunto()
{
    VariantePayroll v;
    v.comConjunto2026011 = true;
    return v;
}

Listada LegadoFalha()
{
    VariantePayroll v;
    v.legadoFalha = true;
    return v;
}

// One copy of a case's databases, listed in the settings; an unreachable
// one sits beside the first.
struct Copia {
    // Builds the list in order, creating a database for each entry that holds a value. The first
    // entry must hold one, because an unreachable entry borrows the path of the first database and
    // front() on an empty vector is undefined. The lists {new, unreachable, new} give three paths
    // but two databases.
    explicit Copia(const std::vector<Listada>& listadas)
    {
        for (const Listada& l : listadas) {
            if (!l) {
                caminhos << bases.front()->Caminho() + QStringLiteral(".nao-existe");
                continue;
            }
            bases.push_back(std::make_unique<BasePayroll>(*l));
            caminhos << bases.back()->Caminho();
        }
    }

    // New databases, listed by these names: (database, name).
    Copia(std::size_t quantas, const std::vector<std::pair<int, OutroNome>>& nomes)
    {
        for (std::size_t i = 0; i < quantas; ++i)
            bases.push_back(std::make_unique<BasePayroll>());
        // Counts list entries, not databases, so two entries with the same database and the same
        // kind of name still pass different numbers to NomeDaBase. The database index in each pair
        // must be below quantas; nothing checks it here.
        int numero = 0;
        for (const auto& [base, nome] : nomes)
            caminhos << NomeDaBase(bases[static_cast<std::size_t>(base)]->Caminho(), nome, numero++);
    }

    // Each listed name, and each file as the server may name it, with what
    // stands for it in texts compared across copies: the longest first, as
    // one name may hold another.
    std::vector<std::pair<QString, QString>> Substituicoes() const
    {
        // The marks carry positions, not paths, so two copies made from the same case turn into
        // the same text although their files have different names.
        std::vector<std::pair<QString, QString>> s;
        for (qsizetype i = 0; i < caminhos.size(); ++i)
            s.emplace_back(caminhos[i], QStringLiteral("<base %1>").arg(i));
        for (std::size_t i = 0; i < bases.size(); ++i)
            s.emplace_back(bases[i]->Caminho(), QStringLiteral("<ficheiro %1>").arg(i));
        // Take a database "a.fdb" with "a.fdb.nao-existe" beside it: replacing the short name
        // first would leave "<base 0>.nao-existe" where "<base 1>" belongs. The sort is stable, so
        // when a listed name is the file's own path the "<base N>" mark, inserted first, wins, and
        // when a name is listed twice the lower position wins.
        std::stable_sort(s.begin(), s.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return s;
    }

    std::vector<std::unique_ptr<BasePayroll>> bases;
    QStringList caminhos;
    // Must be declared before relatorio, whose initializer calls it, as members are initialized in
    // declaration order. The folder is deleted with the Copia, so the report has to be read while
    // the Copia lives.
    QTemporaryDir pasta;
    const QString relatorio = pasta.filePath(QStringLiteral("r.json"));
};

// What one run left behind, held by value: the report is already parsed, so comparisons don't go
// back to the file.
struct Corrida {
    SaidaConsola consola;
    QJsonObject relatorio;
};

// Runs the console over one copy and collects its output and report. The settings are written
// before the process starts, so one DefinicoesTeste can serve two copies in turn, provided that
// the runs don't overlap.
Corrida Correr(DefinicoesTeste& definicoes, Copia& copia, int paralelo, bool comServidor = false)
{
    // ListarComServidor is called just when the case asks for the server; if it returns false, the
    // plain list is written instead.
    if (!comServidor || !ListarComServidor(definicoes, copia.caminhos))
        definicoes.ListarBases(copia.caminhos);
    Corrida corrida;
    corrida.consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--paralelo"), QString::number(paralelo),
                                     QStringLiteral("--relatorio"), copia.relatorio});
    corrida.relatorio = LerRelatorioJson(copia.relatorio);
    return corrida;
}

QString SemCaminhos(QString texto, const Copia& copia)
{
    // Relies on the order Substituicoes gives, longest name first; each replacement works on the
    // text the previous one left.
    for (const auto& [nome, marca] : copia.Substituicoes())
        texto.replace(nome, marca);
    return texto;
}

QStringList SemCaminhos(QStringList linhas, const Copia& copia)
{
    for (QString& linha : linhas)
        linha = SemCaminhos(linha, copia);
    return linhas;
}

// The report without what differs from one run to another of the same work:
// the times, the durations and the databases' paths.
QJsonValue Comparavel(const QJsonValue& valor, const Copia& copia)
{
    // Recurses through the report. Strings get their paths masked, arrays keep their order and
    // length, so a database reported out of place still shows as a difference, and numbers,
    // booleans and nulls pass through unchanged.
    if (valor.isString())
        return SemCaminhos(valor.toString(), copia);
    if (valor.isArray()) {
        QJsonArray lista;
        for (const QJsonValue& v : valor.toArray())
            lista.append(Comparavel(v, copia));
        return lista;
    }
    if (!valor.isObject())
        return valor;
    QJsonObject objeto;
    const QJsonObject original = valor.toObject();
    for (auto i = original.begin(); i != original.end(); ++i) {
        // These keys are dropped at whatever depth they occur. The number of workers goes too,
        // since it differs by design between the two runs; the test checks it separately.
        if (i.key() != QStringLiteral("inicio") && i.key() != QStringLiteral("fim")
            && i.key() != QStringLiteral("duracao_ms") && i.key() != QStringLiteral("paralelo"))
            objeto.insert(i.key(), Comparavel(i.value(), copia));
    }
    return objeto;
}

// One list to run both ways; estado is the exit status that both runs must give.
struct CasoParalelo {
    const char* nome;
    std::vector<Listada> listadas;
    int estado;
};

class Paralelo : public ::testing::TestWithParam<CasoParalelo> {};

TEST_P(Paralelo, OMesmoRegistoRelatorioEBasesQueUmaDeCadaVez)
{
    const CasoParalelo& caso = GetParam();
    DefinicoesTeste definicoes;
    // Each run gets databases of its own, because a run changes them: a second run over the same
    // files would find the set already there.
    Copia sequencial(caso.listadas);
    Copia paralela(caso.listadas);
    const Corrida antes = Correr(definicoes, sequencial, 1);
    const Corrida agora = Correr(definicoes, paralela, 4);

    EXPECT_EQ(antes.consola.estado, caso.estado) << antes.consola.erros.toStdString();
    // Compared with the sequential run and not with the case's number, so that a failure here
    // means the two ways of running disagree, while the line above checks the baseline itself.
    EXPECT_EQ(agora.consola.estado, antes.consola.estado) << agora.consola.erros.toStdString();
    // Each database's lines as one block, in the list's order.
    EXPECT_EQ(SemCaminhos(agora.consola.saida, paralela), SemCaminhos(antes.consola.saida, sequencial));
    EXPECT_EQ(SemCaminhos(agora.consola.erros, paralela), SemCaminhos(antes.consola.erros, sequencial));
    EXPECT_EQ(Comparavel(agora.relatorio, paralela), Comparavel(antes.relatorio, sequencial));
    EXPECT_EQ(antes.relatorio[QStringLiteral("paralelo")].toInt(), 1);
    // The report gives the workers in use, not the number asked for: at most one per listed entry,
    // unreachable ones included. With five entries, min(4, 5) is 4; a list of three would give 3.
    EXPECT_EQ(agora.relatorio[QStringLiteral("paralelo")].toInt(),
              std::min<qsizetype>(4, static_cast<qsizetype>(caso.listadas.size())));
    // Stops the test if the sizes differ, as the loop below indexes both vectors with one counter.
    // It walks the databases and not the list, since an unreachable entry has no content to
    // compare: the last case has seven entries and six databases.
    ASSERT_EQ(paralela.bases.size(), sequencial.bases.size());
    for (std::size_t i = 0; i < paralela.bases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ConteudoIRS(*paralela.bases[i]), ConteudoIRS(*sequencial.bases[i]));
    }
}

// Each list is longer than the four workers, so some entries must wait for a worker to become
// free. The status is 0 when every entry is new and 1 as soon as one entry is unreachable, already
// has the set or fails in the legacy part. Each list starts with a real database, as Copia needs.
INSTANTIATE_TEST_SUITE_P(
    Listas, Paralelo,
    ::testing::Values(CasoParalelo{"TodasNovas", {kNova, kNova, kNova, kNova, kNova, kNova}, 0},
                      CasoParalelo{"UmaInalcancavel", {kNova, kInalcancavel, kNova, kNova, kNova}, 1},
                      CasoParalelo{"UmaComOConjunto", {kNova, kNova, ComConjunto(), kNova, kNova}, 1},
                      CasoParalelo{"UmaCujoLegadoFalha", {kNova, LegadoFalha(), kNova, kNova, kNova}, 1},
                      CasoParalelo{"DeTudo", {LegadoFalha(), kNova, kInalcancavel, ComConjunto(), kNova, kNova, kNova}, 1}),
    NomeDoCaso);

// One file under several names: its first turn in the list updates it and
// the others find the set there, as one at a time; none fails on the other
// names' reservations.
struct CasoNomes {
    const char* nome;
    std::size_t bases;
    // Each pair is an index into the databases and the kind of name to list it by; an index that
    // repeats is the same file under another entry.
    std::vector<std::pair<int, OutroNome>> lista;
    // One result per entry of lista, in the same order.
    QStringList resultados; // one at a time
};

class ParaleloComOutrosNomes : public ::testing::TestWithParam<CasoNomes> {};

TEST_P(ParaleloComOutrosNomes, OsMesmosResultadosQueUmaDeCadaVez)
{
    const CasoNomes& caso = GetParam();
    const bool comServidor = std::any_of(caso.lista.begin(), caso.lista.end(), [](const auto& e) {
        return e.second == OutroNome::PeloServidor || e.second == OutroNome::PeloServidorSemSeSaberOnde;
    });
    // Skips before the copies are made, so no database is created for a case that cannot run.
    // Cases with local names alone run without a server.
    if (comServidor && !ServidorTeste::DoAmbiente())
        GTEST_SKIP() << MotivoSemServidor;
    DefinicoesTeste definicoes;
    Copia sequencial(caso.bases, caso.lista);
    Copia paralela(caso.bases, caso.lista);
    const Corrida antes = Correr(definicoes, sequencial, 1, comServidor);
    const Corrida agora = Correr(definicoes, paralela, 4, comServidor);

    // The expected results are checked on the parallel run; the comparison of the whole reports
    // further down then holds the sequential run to the same results.
    QStringList resultados;
    for (const QJsonValue& base : agora.relatorio[QStringLiteral("bases")].toArray())
        resultados << base.toObject()[QStringLiteral("resultado")].toString();
    EXPECT_EQ(resultados, caso.resultados) << agora.consola.saida.join(u'\n').toStdString();
    EXPECT_EQ(agora.consola.estado, antes.consola.estado) << agora.consola.erros.toStdString();
    EXPECT_EQ(SemCaminhos(agora.consola.saida, paralela), SemCaminhos(antes.consola.saida, sequencial));
    EXPECT_EQ(SemCaminhos(agora.consola.erros, paralela), SemCaminhos(antes.consola.erros, sequencial));
    EXPECT_EQ(Comparavel(agora.relatorio, paralela), Comparavel(antes.relatorio, sequencial));
    for (std::size_t i = 0; i < caso.bases; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ConteudoIRS(*paralela.bases[i]), ConteudoIRS(*sequencial.bases[i]));
    }
}

// The result follows the first mention of a file, whatever name it comes by. In the second case
// the indexes are 0, 1, 0, 2, 1, 0, 2: positions 0, 1 and 3 name a file for the first time and are
// "atualizada", and the other four are "ja_instalada".
INSTANTIATE_TEST_SUITE_P(
    Listas, ParaleloComOutrosNomes,
    ::testing::Values(CasoNomes{"CincoNomesDeUma",
                                1,
                                {{0, OutroNome::Proprio},
                                 {0, OutroNome::ComPonto},
                                 {0, OutroNome::BarraDupla},
                                 {0, OutroNome::LigacaoSimbolica},
                                 {0, OutroNome::LigacaoFisica}},
                                {"atualizada", "ja_instalada", "ja_instalada", "ja_instalada", "ja_instalada"}},
                      CasoNomes{"NomesEntreOutras",
                                3,
                                {{0, OutroNome::LigacaoFisica},
                                 {1, OutroNome::Proprio},
                                 {0, OutroNome::Proprio},
                                 {2, OutroNome::ComPonto},
                                 {1, OutroNome::LigacaoSimbolica},
                                 {0, OutroNome::BarraDupla},
                                 {2, OutroNome::LigacaoFisica}},
                                {"atualizada", "atualizada", "ja_instalada", "atualizada", "ja_instalada",
                                 "ja_instalada", "ja_instalada"}},
                      CasoNomes{"PeloServidorELocal",
                                2,
                                {{0, OutroNome::PeloServidor},
                                 {0, OutroNome::Proprio},
                                 {1, OutroNome::Proprio},
                                 {0, OutroNome::LigacaoFisica},
                                 {1, OutroNome::PeloServidor}},
                                {"atualizada", "ja_instalada", "atualizada", "ja_instalada", "ja_instalada"}},
                      CasoNomes{"PeloServidorSoDepoisDeLigar",
                                2,
                                {{0, OutroNome::PeloServidorSemSeSaberOnde},
                                 {1, OutroNome::PeloServidorSemSeSaberOnde},
                                 {0, OutroNome::PeloServidorSemSeSaberOnde},
                                 {1, OutroNome::PeloServidorSemSeSaberOnde}},
                                {"atualizada", "atualizada", "ja_instalada", "ja_instalada"}},
                      // Attachments through the server at once, each its own file.
                      CasoNomes{"OitoPeloServidor",
                                8,
                                {{0, OutroNome::PeloServidor},
                                 {1, OutroNome::PeloServidor},
                                 {2, OutroNome::PeloServidor},
                                 {3, OutroNome::PeloServidor},
                                 {4, OutroNome::PeloServidor},
                                 {5, OutroNome::PeloServidor},
                                 {6, OutroNome::PeloServidor},
                                 {7, OutroNome::PeloServidor}},
                                QStringList(8, QStringLiteral("atualizada"))}),
    NomeDoCaso);

TEST(ParaleloInterrompido, CadaBaseNumCommitEstado3)
{
    // Far more databases than the four workers, so that many have not been started when the signal
    // arrives; the check that the last one is "ignorada" depends on it.
    constexpr int kBases = 20;
    DefinicoesTeste definicoes;
    Copia copia(std::vector<Listada>(kBases, kNova));
    definicoes.ListarBases(copia.caminhos);

    // Once the first database's block is written, the others under way.
    bool enviado = false;
    const SaidaConsola consola = CorrerConsola(
        {QStringLiteral("--todas"), QStringLiteral("--paralelo"), QStringLiteral("4"), QStringLiteral("--relatorio"),
         copia.relatorio},
        [&](qint64 pid, const QString& linha) {
            // The same line comes again for other updated databases, so the flag keeps the test to
            // one signal.
            if (!enviado && linha == QStringLiteral("Base de Dados atualizada com sucesso.")) {
                enviado = true;
                ::kill(static_cast<pid_t>(pid), SIGTERM);
            }
        });

    // Without a signal sent, the run would simply complete, and the checks below would fail for a
    // misleading reason.
    ASSERT_TRUE(enviado);
    EXPECT_EQ(consola.estado, 3) << consola.erros.toStdString();
    // The reason on standard error is one the log gave.
    ASSERT_TRUE(consola.erros.endsWith(u'\n'));
    const QString razao = consola.erros.chopped(1);
    EXPECT_TRUE(razao.startsWith(QString::fromUtf8("Atualização interrompida"))) << razao.toStdString();
    // A QStringList matches whole lines, so standard error must hold exactly one line of the log
    // and nothing more.
    EXPECT_TRUE(consola.saida.contains(razao)) << razao.toStdString();
    const QJsonObject r = LerRelatorioJson(copia.relatorio);
    EXPECT_EQ(r[QStringLiteral("interrompida_por")].toString(), QStringLiteral("SIGTERM"));
    EXPECT_EQ(r[QStringLiteral("codigo_saida")].toInt(), 3);
    const QJsonArray relatadas = r[QStringLiteral("bases")].toArray();
    // Databases that were not started are in the report too, which lets position i stand for the
    // same database in the report, in the list and in the copy.
    ASSERT_EQ(relatadas.size(), kBases);
    EXPECT_EQ(relatadas.last().toObject()[QStringLiteral("resultado")].toString(), QStringLiteral("ignorada"));

    QStringList registadas;
    for (int i = 0; i < kBases; ++i) {
        const BasePayroll& base = *copia.bases[i];
        const qint64 conjunto = base.ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011"));
        const qint64 legado = base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026"));
        const qint64 procedimento = base.Inteiro(QStringLiteral("SELECT COUNT(*) FROM v_irs2_do_sel(2026011, 0, 1)"));
        const QJsonObject relatada = relatadas[i].toObject();
        const QString resultado = relatada[QStringLiteral("resultado")].toString();
        SCOPED_TRACE(QStringLiteral("database %1, %2").arg(i).arg(resultado).toStdString());
        EXPECT_EQ(relatada[QStringLiteral("caminho")].toString(), copia.caminhos[i]);
        // An untouched database has no set header and 2 legacy rows for 2026; a finished one has 1
        // and 60, and its procedure returns 7 rows. The three must hold together.
        const bool completa = conjunto == 1 && legado == 60 && procedimento == 7;
        // Checks both directions: a success needs complete content, and complete content must be
        // reported as a success even though the run was interrupted.
        EXPECT_EQ(resultado == QStringLiteral("atualizada"), completa);
        if (!completa) {
            // The states that whole COMMITs can leave. A header with, say, 31 legacy rows would
            // mean that part of a unit was kept, and 60 rows without the header that the units
            // went in the wrong order.
            EXPECT_TRUE((conjunto == 0 && legado == 2) || (conjunto == 1 && legado == 2) || (conjunto == 1 && legado == 60))
                << conjunto << " " << legado;
        }
        if (resultado == QStringLiteral("ignorada")) {
            EXPECT_EQ(conjunto, 0);
            EXPECT_EQ(relatada[QStringLiteral("motivo")].toString(), QStringLiteral("nao_iniciada"));
        }
        for (const QJsonValue& linha : relatada[QStringLiteral("linhas")].toArray())
            registadas << linha.toString();
    }
    // The blocks in the list's order, then what the run said outside them.
    for (const QJsonValue& linha : r[QStringLiteral("linhas_gerais")].toArray())
        registadas << linha.toString();
    // Equality in order and in number: the interruption neither lost a line, nor repeated one, nor
    // mixed the blocks of different workers.
    EXPECT_EQ(consola.saida, registadas);
}

// A signal while a worker waits for another name of its file: that entry
// was never touched and is "ignorada" in its place; the one in progress
// ends at a COMMIT as any other. Through the server, which lets the test
// read the database while the console runs; a trigger keeps the legacy
// stretch busy.
TEST(ParaleloInterrompido, QuemEsperaPorOutroNomeFicaIgnorada)
{
    const auto servidor = ServidorTeste::DoAmbiente();
    if (!servidor)
        GTEST_SKIP() << MotivoSemServidor;
    const BasePayroll base(VariantePayroll{}, *servidor);
    // The loop runs before each insert of a 2026 row, so the legacy part is still uncommitted when
    // the signal arrives. Rows of other years are not slowed.
    base.Executar(QStringLiteral("CREATE TRIGGER V_IRS_LENTO FOR V_IRS BEFORE INSERT AS DECLARE i INTEGER = 0; "
                                 "BEGIN IF (NEW.AA_CIVIL_IRS = 2026) THEN WHILE (i < 400000000) DO i = i + 1; END"));
    // A second name for the same file. With two entries and two workers, both entries are taken at
    // once and the second has to wait for the first.
    const QString ligada = NomeDaBase(base.Caminho(), OutroNome::LigacaoFisica);
    DefinicoesTeste definicoes;
    definicoes.EscreverUtilizador(
        RegistryPorTcp(base.Caminho() + u';' + ligada, servidor->servidor, servidor->password));
    QTemporaryDir pasta;
    const QString relatorio = pasta.filePath(QStringLiteral("r.json"));
    const QString conjunto = QStringLiteral("ID_TBLIRS2_IRS = 2026011");

    const SaidaConsola consola =
        CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--paralelo"), QStringLiteral("2"),
                       QStringLiteral("--relatorio"), relatorio},
                      {}, {}, [&](qint64 pid) {
                          // Once the first COMMIT is in, the first entry runs the legacy
                          // stretch and the second waits.
                          QElapsedTimer espera;
                          espera.start();
                          // The header becomes visible to this separate attachment once the first
                          // COMMIT is in. The wait ends after 30 seconds at the latest and the
                          // signal is sent anyway, leaving the checks below to report what
                          // happened.
                          while (base.ContarLinhas(QStringLiteral("V_IRS2"), conjunto) == 0 && espera.elapsed() < 30000)
                              QThread::msleep(20);
                          ::kill(static_cast<pid_t>(pid), SIGTERM);
                      });

    EXPECT_EQ(consola.estado, 3) << consola.erros.toStdString();
    const QJsonArray relatadas = LerRelatorioJson(relatorio)[QStringLiteral("bases")].toArray();
    ASSERT_EQ(relatadas.size(), 2);
    EXPECT_EQ(relatadas[0].toObject()[QStringLiteral("resultado")].toString(), QStringLiteral("falhou"));
    EXPECT_EQ(relatadas[0].toObject()[QStringLiteral("motivo")].toString(), QStringLiteral("interrompida"));
    EXPECT_EQ(relatadas[1].toObject()[QStringLiteral("resultado")].toString(), QStringLiteral("ignorada"))
        << consola.saida.join(u'\n').toStdString();
    EXPECT_TRUE(relatadas[1].toObject()[QStringLiteral("linhas")].toArray().isEmpty());
    // last() on an empty list is undefined, hence the assertion first.
    ASSERT_FALSE(consola.saida.isEmpty());
    EXPECT_EQ(
        consola.saida.last(),
        QString::fromUtf8("Atualização interrompida: o trabalho por confirmar da Base de Dados [%1] foi desfeito.")
            .arg(base.Caminho()));
    // At the first COMMIT: the set's header and brackets, no legacy row.
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS2"), conjunto), 1);
    // A completed update leaves 60 of these rows, so 2 shows that nothing of the slowed part was
    // kept.
    EXPECT_EQ(base.ContarLinhas(QStringLiteral("V_IRS"), QStringLiteral("AA_CIVIL_IRS = 2026")), 2);
}

// One setting and what must come of it: seccao is handed to ConsolaComDefinicoes as written,
// opcoes follow --todas on the command line, and aceite chooses between a full update and a
// refusal.
struct CasoDefinicao {
    const char* nome;
    QByteArray seccao;
    QStringList opcoes;
    bool aceite;
};

class ParaleloNasDefinicoes : public ::testing::TestWithParam<CasoDefinicao> {};

TEST_P(ParaleloNasDefinicoes, LidoDoAtualizarIrsIniSalvoAOpcao)
{
    const CasoDefinicao& caso = GetParam();
    DefinicoesTeste definicoes;
    Copia copia(std::vector<Listada>(3, kNova));
    definicoes.ListarBases(copia.caminhos);
    const ConsolaComDefinicoes consola(caso.seccao);

    const SaidaConsola saida = consola.Correr(QStringList{QStringLiteral("--todas")} + caso.opcoes);

    if (caso.aceite) {
        EXPECT_EQ(saida.estado, 0) << saida.erros.toStdString();
        // Three databases with four lines each, and one line for the run as a whole: 13.
        EXPECT_EQ(saida.saida.size(), 3 * 4 + 1);
    } else {
        EXPECT_EQ(saida.estado, 2);
        EXPECT_EQ(saida.erros,
                  QString::fromUtf8("ERRO: O valor Paralelo da secção [Consola] de atualizar-irs.ini tem de ser um "
                                    "número de 1 a 64.\n"));
        EXPECT_TRUE(saida.saida.isEmpty());
    }
    // A refused value must stop the program before it changes a database, so the set's header is
    // missing from all three; an accepted one leaves one header in each.
    for (const auto& base : copia.bases)
        EXPECT_EQ(base->ContarLinhas(QStringLiteral("V_IRS2"), QStringLiteral("ID_TBLIRS2_IRS = 2026011")),
                  caso.aceite ? 1 : 0);
}

// An empty value is accepted as if it were not set, while 0, a word and 65, one above the maximum,
// are refused. In the last case the option replaces the value in the settings, so the invalid 0
// raises no error.
INSTANTIATE_TEST_SUITE_P(
    Valores, ParaleloNasDefinicoes,
    ::testing::Values(CasoDefinicao{"Quatro", "Paralelo=4", {}, true},
                      CasoDefinicao{"Vazio", "Paralelo=", {}, true},
                      CasoDefinicao{"Zero", "Paralelo=0", {}, false},
                      CasoDefinicao{"Texto", "Paralelo=muitos", {}, false},
                      CasoDefinicao{"AcimaDoMaximo", "Paralelo=65", {}, false},
                      CasoDefinicao{"InvalidoMasAOpcaoManda", "Paralelo=0", {"--paralelo", "2"}, true}),
    NomeDoCaso);

// On a terminal the progress lines come as the workers' turns start and
// end, in whatever order they do: each database's start, then its end with
// its result; the log in its file keeps the list's order.
TEST(ParaleloNumTerminal, CadaBaseComecaEAcabaUmaVez)
{
    DefinicoesTeste definicoes;
    Copia copia({kNova, kNova, kInalcancavel, kNova, kNova});
    definicoes.ListarBases(copia.caminhos);
    // The same list shape, with the unreachable entry at position 2 in both, so that the masked
    // logs can be compared at the end.
    Copia sequencial({kNova, kNova, kInalcancavel, kNova, kNova});

    const SaidaTerminal terminal =
        CorrerConsolaNumTerminal({QStringLiteral("--todas"), QStringLiteral("--paralelo"), QStringLiteral("3")});

    EXPECT_EQ(terminal.estado, 1);
    QStringList linhas = terminal.terminal.split(u'\n', Qt::SkipEmptyParts);
    static const QRegularExpression duracao(QStringLiteral("\\(\\d+ ms\\)$"));
    // Durations vary between runs, so "(812 ms)" at the end of a line becomes "(<n> ms)" and the
    // lines can be matched whole.
    linhas.replaceInStrings(duracao, QStringLiteral("(<n> ms)"));
    const auto total = copia.caminhos.size();
    for (qsizetype i = 0; i < total; ++i) {
        SCOPED_TRACE(i);
        const QString inicio = QStringLiteral("[%1/%2] %3").arg(i + 1).arg(total).arg(copia.caminhos[i]);
        const QString fim =
            inicio + (i == 2 ? QString::fromUtf8(": falhou, não foi possível ligar à Base de Dados (<n> ms)")
                             : QStringLiteral(": atualizada (<n> ms)"));
        // count() compares whole lines, so the end line, which begins with the same text, is not
        // counted as a second start.
        EXPECT_EQ(linhas.count(inicio), 1);
        EXPECT_EQ(linhas.count(fim), 1);
        // Both lines are known to occur once, so their positions can be compared. Nothing is asked
        // about the order between different databases.
        EXPECT_LT(linhas.indexOf(inicio), linhas.indexOf(fim));
    }
    const QString falha = QStringLiteral("- %1: ").arg(copia.caminhos[2]) + QString::fromUtf8("não foi possível ligar à Base de Dados");
    const QString titulo = QString::fromUtf8("Bases de Dados que não ficaram completas (1):");
    // Five starts and five ends make ten progress lines; from there on exactly these four must
    // follow, so no progress line may come after the summary begins.
    EXPECT_EQ(linhas.mid(2 * total), (QStringList{QStringLiteral("AVISO: 4 Base(s) de Dados atualizada(s) com successo"),
                                                  QStringLiteral("Occorreram erros em 1 Base(s) de Dados"),
                                                  titulo, falha}));

    // The settings now point to the second copy, since the first one has already been updated.
    definicoes.ListarBases(sequencial.caminhos);
    const SaidaConsola umaDeCadaVez = CorrerConsola({QStringLiteral("--todas")});
    EXPECT_EQ(SemCaminhos(terminal.saida, copia), SemCaminhos(umaDeCadaVez.saida, sequencial));
}

} // namespace
