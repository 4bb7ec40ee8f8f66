// Why each database did not end complete: named after the closing counts,
// on standard output and standard error, and in the report as a code a
// script can act on, with the client's codes and the turn's times.
#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "DefinicoesTeste.h"
#include "EstadosConjunto.h"
#include "ImprimirQString.h"
#include "OutrosNomes.h"
#include "ProcessoConsola.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

// The report's fields as docs/consola.md lists them, with the JSON types
// each may hold; a field added there is added here.
using Esquema = std::map<QString, std::vector<QJsonValue::Type>>;
// Short names for Qt's JSON types, so that each schema row reads as a field and what it may hold.
// Qt has a single number type, Double, so Numero takes whole numbers and fractions alike.
constexpr auto Texto = QJsonValue::String;
constexpr auto Numero = QJsonValue::Double;
constexpr auto Nulo = QJsonValue::Null;
constexpr auto Lista = QJsonValue::Array;
constexpr auto Objeto = QJsonValue::Object;
constexpr auto Logico = QJsonValue::Bool;

// Nulo in a row makes the value optional, not the key: ForaDoEsquema still reports the field as
// missing when the key is absent. For cliente, definicoes and resumo the schema only asks for an
// object; the tests look inside them separately.
const Esquema kTopo{
    {QStringLiteral("ferramenta"), {Texto}},
    {QStringLiteral("versao"), {Texto}},
    {QStringLiteral("versao_formato"), {Numero}},
    {QStringLiteral("modo"), {Texto}},
    {QStringLiteral("sobrepor"), {Logico}},
    {QStringLiteral("cliente"), {Objeto}},
    {QStringLiteral("definicoes"), {Objeto}},
    {QStringLiteral("servidores"), {Lista}},
    {QStringLiteral("paralelo"), {Numero}},
    {QStringLiteral("conjunto"), {Texto}},
    {QStringLiteral("sha256_script"), {Texto}},
    {QStringLiteral("sha256_procedimento"), {Texto}},
    {QStringLiteral("inicio"), {Texto}},
    {QStringLiteral("fim"), {Texto}},
    {QStringLiteral("maquina"), {Texto}},
    {QStringLiteral("utilizador"), {Texto}},
    {QStringLiteral("codigo_saida"), {Numero}},
    {QStringLiteral("interrompida_por"), {Texto, Nulo}},
    {QStringLiteral("erro"), {Texto, Nulo}},
    {QStringLiteral("saida_perdida"), {Texto, Nulo}},
    {QStringLiteral("resumo"), {Objeto}},
    {QStringLiteral("bases"), {Lista}},
    {QStringLiteral("linhas_gerais"), {Lista}},
};
// One element of "bases". A null motivo stands for a database that ended complete. The insides of
// estado_inicial and copia_seguranca are not checked here, only that each is an object or null.
const Esquema kBase{
    {QStringLiteral("caminho"), {Texto}},
    {QStringLiteral("empresa"), {Texto, Nulo}},
    {QStringLiteral("resultado"), {Texto}},
    {QStringLiteral("linhas"), {Lista}},
    {QStringLiteral("duracao_ms"), {Numero}},
    {QStringLiteral("estado_inicial"), {Objeto, Nulo}},
    {QStringLiteral("copia_seguranca"), {Objeto, Nulo}},
    {QStringLiteral("motivo"), {Texto, Nulo}},
    {QStringLiteral("sqlstate"), {Texto, Nulo}},
    {QStringLiteral("codigo_erro"), {Numero, Nulo}},
    {QStringLiteral("servidor"), {Texto, Nulo}},
    {QStringLiteral("versao_servidor"), {Texto, Nulo}},
    {QStringLiteral("inicio"), {Texto, Nulo}},
    {QStringLiteral("fim"), {Texto, Nulo}},
};
// One element of "servidores". servidor is null for the embedded engine, while versao must be
// text: an engine whose version was not read has no entry at all, rather than one with a null.
const Esquema kServidor{
    {QStringLiteral("servidor"), {Texto, Nulo}},
    {QStringLiteral("versao"), {Texto}},
};
// One element of "falhas" inside "resumo". Unlike in kBase, motivo may not be null here, since a
// database without a reason does not belong in this list.
const Esquema kFalha{
    {QStringLiteral("caminho"), {Texto}},
    {QStringLiteral("servidor"), {Texto, Nulo}},
    {QStringLiteral("motivo"), {Texto}},
};

// What in objeto does not match the schema: a field missing, one of a type
// it may not hold, or one the schema does not know.
QStringList ForaDoEsquema(const QJsonObject& objeto, const Esquema& esquema, const QString& onde)
{
    // The mismatches are gathered as text instead of a bool, so that comparing with an empty
    // QStringList prints each of them at once. For {"servidor": 5} against kServidor, with onde
    // "servidores[0].", the result is "servidores[0].servidor: tipo 2" and "servidores[0].versao:
    // falta".
    QStringList erros;
    // The type is looked at only when the field is there. A missing field reads as Undefined,
    // which no schema lists, and would otherwise be reported a second time as a wrong type.
    for (const auto& [campo, tipos] : esquema) {
        if (!objeto.contains(campo))
            erros << onde + campo + QStringLiteral(": falta");
        else if (std::find(tipos.begin(), tipos.end(), objeto.value(campo).type()) == tipos.end())
            erros << onde + campo + QStringLiteral(": tipo %1").arg(static_cast<int>(objeto.value(campo).type()));
    }
    // The opposite direction: the loop above goes through the schema and cannot see a field that
    // only the report has. Without this pass a new field could enter the report and stay out of
    // the schema unnoticed.
    for (const QString& campo : objeto.keys())
        if (esquema.count(campo) == 0)
            erros << onde + campo + QStringLiteral(": desconhecido");
    return erros;
}

// The version as the engine behind this database gives it, asked apart
// from the console.
QString VersaoDoMotor(const BasePayroll& base)
{
    // RDB$DATABASE has exactly one row, so the query gives one value. The tests compare the
    // console's versao_servidor with this text, character by character.
    return base.Texto(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"));
}

// The servers of a report, each checked against the schema.
QJsonArray ServidoresDoRelatorio(const QJsonObject& relatorio)
{
    // An absent field, or one that is no array, becomes an empty array here, which the caller's
    // comparison with the expected servers then catches.
    const QJsonArray servidores = relatorio[QStringLiteral("servidores")].toArray();
    // EXPECT and not ASSERT: a fatal assertion returns without a value, so it does not compile in
    // a function that returns the array. The array goes back whole even when an element fails.
    for (qsizetype i = 0; i < servidores.size(); ++i)
        EXPECT_EQ(ForaDoEsquema(servidores[i].toObject(), kServidor, QStringLiteral("servidores[%1].").arg(i)),
                  QStringList());
    return servidores;
}

// ISO 8601 with the offset from UTC.
const QRegularExpression
    kComDesvio(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(Z|[+-]\\d\\d:\\d\\d)$"));

// The state in which a listed database is put before the run. Inexistente and ServidorFechado are
// a path with no database behind it; for the others Preparar creates a real one. A new value needs
// a case in both Preparar and LeVersao.
enum class Tipo { Nova, Completa, Diferente, Inexistente, SemModulo, SemEstrutura, SemProcedimento, ServidorFechado };

// One database of a case: how it is prepared and the code expected as its motivo in the report.
// The cases fill it in this order of fields.
struct Listada {
    Tipo tipo;
    const char* motivo; // nullptr: ended complete
};

// One run of the console over several databases, in list order. estado is the expected exit
// status: 0 when all of them end complete, 1 as soon as one does not. At least one of listadas
// must have a real database, because the test asks the engine's version of it and looks for its
// company name in the report.
struct CasoMotivos {
    const char* nome;
    std::vector<Listada> listadas;
    int estado;
};

// A path the console can never open, on a port where nothing listens.
const QString kServidorFechado = QStringLiteral("127.0.0.1/1");

// Whether its turn gets as far as the first read, which asks the engine's
// version: attached, with the tables it reserves.
bool LeVersao(Tipo tipo)
{
    // There is no default, so that a compiler can warn when a new Tipo is not placed in either
    // group. SemModulo and SemProcedimento do fail, but after the version was read, so their
    // entries still carry it.
    switch (tipo) {
    case Tipo::Nova:
    case Tipo::Completa:
    case Tipo::Diferente:
    case Tipo::SemModulo:
    case Tipo::SemProcedimento:
        return true;
    case Tipo::Inexistente:
    case Tipo::SemEstrutura:
    case Tipo::ServidorFechado:
        break;
    }
    return false;
}

// What Preparar hands back. caminho is filled in both situations, so the code that lists the paths
// needs no look at base; code that wants a real database must test base for null first.
struct Preparada {
    std::unique_ptr<BasePayroll> base; // none for a path where nothing is
    QString caminho;
};

// Turns a Tipo into something to list. indice keeps the company names and the made-up paths of one
// case apart: the fourth database of "Mistura", at index 3, is resumo-nao-existe-3.fdb in the
// temporary folder.
Preparada Preparar(Tipo tipo, const DefinicoesTeste& definicoes, int indice)
{
    // The variant is filled in before any BasePayroll is made from it, and the flags below are set
    // before construction too. The company name has a "ç" on purpose: the test looks for it in the
    // raw bytes of the report.
    VariantePayroll v;
    v.nomeEmpresa = QString::fromUtf8("Empresa %1, Açores").arg(indice);
    Preparada p;
    switch (tipo) {
    case Tipo::Nova:
        p.base = std::make_unique<BasePayroll>(v);
        break;
    case Tipo::Completa:
        p.base = BaseNoEstado(EstadoConjunto::Completa, definicoes, v);
        break;
    case Tipo::Diferente:
        p.base = BaseNoEstado(EstadoConjunto::ComOutrasLinhas, definicoes, v);
        break;
    // Returns from inside the switch because p.base stays null here, and the line after the switch
    // reads the path through it. ServidorFechado does the same.
    case Tipo::Inexistente:
        p.caminho = QDir::temp().filePath(QStringLiteral("resumo-nao-existe-%1.fdb").arg(indice));
        return p;
    case Tipo::SemModulo:
        v.semModuloV = true;
        p.base = std::make_unique<BasePayroll>(v);
        break;
    case Tipo::SemEstrutura:
        v.semTabelaV_IRS2 = true;
        p.base = std::make_unique<BasePayroll>(v);
        break;
    case Tipo::SemProcedimento:
        v.semProcedimento = true;
        p.base = std::make_unique<BasePayroll>(v);
        break;
    case Tipo::ServidorFechado:
        p.caminho = kServidorFechado + QStringLiteral(":/nao/existe-%1.fdb").arg(indice);
        return p;
    }
    p.caminho = p.base->Caminho();
    return p;
}

// Holds no state of its own: each case builds its settings, databases and report folder in the
// test body.
class Motivos : public ::testing::TestWithParam<CasoMotivos> {};

// Runs the console once per case, then walks the report's bases side by side with caso.listadas.
// On the way it builds what servidores, falhas and the closing lines must be, and compares these
// whole afterwards, so that an entry missing, extra or out of place fails.
TEST_P(Motivos, ResumoFinalERelatorio)
{
    const CasoMotivos& caso = GetParam();
    DefinicoesTeste definicoes;
    // Keeps the databases until the end of the test: one of them is still asked for its engine
    // version after the console has finished.
    std::vector<Preparada> preparadas;
    QStringList caminhos;
    // preparadas, caminhos and caso.listadas share one index, and the report is expected to keep
    // it in "bases". The checks below rely on that order and do not search by path.
    for (std::size_t i = 0; i < caso.listadas.size(); ++i) {
        preparadas.push_back(Preparar(caso.listadas[i].tipo, definicoes, static_cast<int>(i)));
        caminhos << preparadas.back().caminho;
    }
    definicoes.ListarBases(caminhos);
    QTemporaryDir pasta;
    const QString ficheiro = pasta.filePath(QStringLiteral("r.json"));

    const SaidaConsola consola = CorrerConsola({QStringLiteral("--todas"), QStringLiteral("--relatorio"), ficheiro});

    EXPECT_EQ(consola.estado, caso.estado) << consola.erros.toStdString();
    QFile f(ficheiro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Kept as raw bytes for the two checks that follow. The JSON parser turns an escape and the
    // plain letter into the same character, so the difference is gone once the report is parsed.
    const QByteArray bytes = f.readAll();
    // Read in Notepad: the accents as UTF-8, never as \u escapes.
    EXPECT_TRUE(bytes.contains("Açores")) << bytes.left(400).toStdString();
    EXPECT_FALSE(bytes.contains("\\u00e7"));
    // Bytes that are not valid JSON give an empty object, and the schema check then lists each
    // top-level field as missing.
    const QJsonObject r = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(ForaDoEsquema(r, kTopo, QString()), QStringList());
    EXPECT_EQ(r[QStringLiteral("versao_formato")].toInt(), 3);
    // The arguments have no --paralelo, so the run takes the databases one at a time. The check
    // further down that the turns do not overlap depends on this.
    EXPECT_EQ(r[QStringLiteral("paralelo")].toInt(), 1);
    // The client this run loaded, and where its settings were read.
    const QJsonObject cliente = r[QStringLiteral("cliente")].toObject();
    EXPECT_TRUE(QFileInfo::exists(cliente[QStringLiteral("caminho")].toString()))
        << cliente[QStringLiteral("caminho")].toString().toStdString();
    EXPECT_TRUE(cliente[QStringLiteral("versao")].toString().contains(u'.'))
        << cliente[QStringLiteral("versao")].toString().toStdString();
    const QJsonObject lidas = r[QStringLiteral("definicoes")].toObject();
    EXPECT_EQ(lidas[QStringLiteral("produto")].toArray().size(), 2);
    // The report is compared with the path in the platform's own separators, which changes it on
    // Windows and leaves it as it is elsewhere.
    EXPECT_EQ(lidas[QStringLiteral("ferramenta")].toString(), QDir::toNativeSeparators(FicheiroFerramentaDaConsola()));
    // The embedded engine, once for the run, as it says of itself.
    const auto local =
        std::find_if(preparadas.begin(), preparadas.end(), [](const Preparada& p) { return p.base != nullptr; });
    // Stops the test before the iterator is dereferenced. A case made only of Inexistente and
    // ServidorFechado would end here.
    ASSERT_NE(local, preparadas.end());
    const QString motor = VersaoDoMotor(*local->base);
    ASSERT_TRUE(motor.contains(u'.')) << motor.toStdString();
    QJsonArray servidoresEsperados;
    const QJsonArray servidores = ServidoresDoRelatorio(r);
    const QDateTime inicioExecucao = QDateTime::fromString(r[QStringLiteral("inicio")].toString(), Qt::ISODateWithMs);
    const QDateTime fimExecucao = QDateTime::fromString(r[QStringLiteral("fim")].toString(), Qt::ISODateWithMs);

    const QJsonArray bases = r[QStringLiteral("bases")].toArray();
    // Fatal, because the loop uses the index of "bases" in caso.listadas and caminhos as well;
    // with more entries than were listed it would read past their ends.
    ASSERT_EQ(bases.size(), static_cast<qsizetype>(caso.listadas.size()));
    QJsonArray falhasEsperadas;
    QStringList linhasEsperadas;
    // Starts as the beginning of the run, so that the first turn goes through the same comparison
    // as the later ones.
    QDateTime fimAnterior = inicioExecucao;
    for (qsizetype i = 0; i < bases.size(); ++i) {
        const QJsonObject b = bases[i].toObject();
        const Listada& listada = caso.listadas[static_cast<std::size_t>(i)];
        const QString onde = QStringLiteral("bases[%1].").arg(i);
        EXPECT_EQ(ForaDoEsquema(b, kBase, onde), QStringList());
        const QJsonValue motivo = b[QStringLiteral("motivo")];
        if (listada.motivo == nullptr) {
            EXPECT_TRUE(motivo.isNull()) << onde.toStdString() << motivo.toString().toStdString();
            EXPECT_TRUE(b[QStringLiteral("sqlstate")].isNull());
        } else {
            EXPECT_EQ(motivo.toString(), QString::fromUtf8(listada.motivo)) << onde.toStdString();
        }
        // A database that could not be opened carries the client's codes.
        if (listada.tipo == Tipo::Inexistente || listada.tipo == Tipo::ServidorFechado) {
            // toString gives an empty string for null, so a code left null fails here even though
            // the schema allows it.
            EXPECT_FALSE(b[QStringLiteral("sqlstate")].toString().isEmpty()) << onde.toStdString();
            EXPECT_GT(b[QStringLiteral("codigo_erro")].toDouble(), 0.0) << onde.toStdString();
        }
        const QJsonValue versao = b[QStringLiteral("versao_servidor")];
        if (LeVersao(listada.tipo)) {
            EXPECT_EQ(versao.toString(), motor) << onde.toStdString();
            // Assigned, not appended: the databases that get this far all use the embedded engine,
            // which must be listed once. "Mistura" passes here four times and still expects a
            // single entry.
            servidoresEsperados = {
                QJsonObject{{QStringLiteral("servidor"), QJsonValue::Null}, {QStringLiteral("versao"), motor}}};
        } else {
            EXPECT_TRUE(versao.isNull()) << onde.toStdString() << versao.toString().toStdString();
        }
        const bool remota = listada.tipo == Tipo::ServidorFechado;
        // A null servidor reads as an empty string and so equals QString(), which is what a
        // database without a server in its path must give.
        EXPECT_EQ(b[QStringLiteral("servidor")].toString(), remota ? kServidorFechado : QString())
            << onde.toStdString();
        // Each turn in the run, after the one before it.
        const QString inicioTexto = b[QStringLiteral("inicio")].toString();
        const QString fimTexto = b[QStringLiteral("fim")].toString();
        // The text is matched before it is parsed, because Qt also accepts an ISO time without an
        // offset and takes it as local time; parsing alone would not show that the offset is
        // missing.
        EXPECT_TRUE(kComDesvio.match(inicioTexto).hasMatch()) << inicioTexto.toStdString();
        EXPECT_TRUE(kComDesvio.match(fimTexto).hasMatch()) << fimTexto.toStdString();
        const QDateTime inicio = QDateTime::fromString(inicioTexto, Qt::ISODateWithMs);
        const QDateTime fim = QDateTime::fromString(fimTexto, Qt::ISODateWithMs);
        // The comparisons allow equality: the times have milliseconds, and one turn may begin in
        // the same millisecond in which the one before it ended.
        EXPECT_TRUE(fimAnterior <= inicio && inicio <= fim && fim <= fimExecucao) << onde.toStdString();
        fimAnterior = fim;
        if (listada.motivo != nullptr) {
            // Appended in list order, since comparing two QJsonArray values takes the order of
            // their elements into account.
            falhasEsperadas.append(QJsonObject{
                {QStringLiteral("caminho"), caminhos[i]},
                {QStringLiteral("servidor"), remota ? QJsonValue(kServidorFechado) : QJsonValue(QJsonValue::Null)},
                {QStringLiteral("motivo"), QString::fromUtf8(listada.motivo)}});
            // Its path, the server the connection names, the company where read.
            QString comeco = QStringLiteral("- ") + caminhos[i];
            if (remota)
                comeco += QStringLiteral(" (servidor %1)").arg(kServidorFechado);
            // Whether the company was read depends on how far the turn got, so the name comes from
            // the report's own entry. The console's line and the report must therefore agree with
            // each other.
            if (!b[QStringLiteral("empresa")].isNull())
                comeco += QStringLiteral(", ") + b[QStringLiteral("empresa")].toString();
            linhasEsperadas << comeco + QStringLiteral(": ");
        }
    }
    EXPECT_EQ(servidores, servidoresEsperados);
    const QJsonArray falhas = r[QStringLiteral("resumo")].toObject()[QStringLiteral("falhas")].toArray();
    for (qsizetype i = 0; i < falhas.size(); ++i)
        EXPECT_EQ(ForaDoEsquema(falhas[i].toObject(), kFalha, QStringLiteral("falhas[%1].").arg(i)), QStringList());
    EXPECT_EQ(falhas, falhasEsperadas);

    // After the closing counts, one line per database that did not end
    // complete, on both outputs.
    const QString titulo =
        QString::fromUtf8("Bases de Dados que não ficaram completas (%1):").arg(linhasEsperadas.size());
    // indexOf on a list compares whole lines, so the count in the title must be right too:
    // "Mistura" expects three failures, and a title ending in (2): would not be found.
    const qsizetype posicao = consola.saida.indexOf(titulo);
    if (linhasEsperadas.isEmpty()) {
        EXPECT_EQ(posicao, -1);
        return;
    }
    ASSERT_GE(posicao, 0) << consola.saida.join(u'\n').toStdString();
    // The loop below reads as many lines after the title as there are failures. Fewer than that
    // must stop the test here, or the index would run past the end.
    ASSERT_GE(consola.saida.size(), posicao + 1 + linhasEsperadas.size());
    EXPECT_TRUE(consola.saida[posicao - 1].startsWith(QStringLiteral("Ocorreram erros em"))
                || consola.saida[posicao - 1].contains(QStringLiteral("Base(s) de Dados")))
        << consola.saida[posicao - 1].toStdString();
    EXPECT_TRUE(consola.erros.contains(titulo));
    for (qsizetype i = 0; i < linhasEsperadas.size(); ++i) {
        // The beginning alone would also match a line that stops at the colon, so more than three
        // further characters are asked for. The wording of the reason itself is left free.
        const QString& linha = consola.saida[posicao + 1 + i];
        // and a reason after it.
        EXPECT_TRUE(linha.startsWith(linhasEsperadas[i]) && linha.size() > linhasEsperadas[i].size() + 3)
            << linha.toStdString();
        EXPECT_TRUE(consola.erros.contains(linha)) << linha.toStdString();
    }
}

// Databases of the test server and of the embedded engine in one run: each
// engine once at the top, in the order of its first database in the list, with the
// version it gives of itself; a server never reached, not at all. The
// update reads it with its first statement, the pre-flight with the
// database's identity.
class VersoesDosServidores : public ::testing::TestWithParam<bool> {};

// The parameter chooses the mode: true adds --verificar, false runs the update. The expectations
// are the same in both, so a difference between the two modes in versions, order or times shows up
// as a failure in one of them.
TEST_P(VersoesDosServidores, CadaUmUmaVezPelaOrdemDaLista)
{
    const bool verificar = GetParam();
    // The test needs a Firebird server from the environment; where there is none it is skipped,
    // not failed.
    const auto servidor = ServidorTeste::DoAmbiente();
    if (!servidor)
        GTEST_SKIP() << MotivoSemServidor;
    DefinicoesTeste definicoes;
    const BasePayroll noServidor(VariantePayroll{}, *servidor);
    const BasePayroll outraNoServidor(VariantePayroll{}, *servidor);
    const BasePayroll local;
    // The server's two databases stand first and third, with the embedded one between them. A list
    // that only dropped neighbouring repeats would show the server twice. The fourth path is never
    // reached.
    const QStringList caminhos{servidor->servidor + u':' + noServidor.Caminho(), local.Caminho(),
                               servidor->servidor + u':' + outraNoServidor.Caminho(),
                               kServidorFechado + QStringLiteral(":/nao/existe.fdb")};
    ASSERT_TRUE(ListarComServidor(definicoes, caminhos));
    QTemporaryDir pasta;
    const QString ficheiro = pasta.filePath(QStringLiteral("r.json"));
    QStringList argumentos{QStringLiteral("--todas"), QStringLiteral("--relatorio"), ficheiro};
    if (verificar)
        argumentos << QStringLiteral("--verificar");

    const SaidaConsola consola = CorrerConsola(argumentos);

    // The fourth path cannot be opened, so the run ends with 1 in both modes although the other
    // three are reachable.
    EXPECT_EQ(consola.estado, 1) << consola.erros.toStdString();
    QFile f(ficheiro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject r = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(ForaDoEsquema(r, kTopo, QString()), QStringList());
    const QString doServidor = VersaoDoMotor(noServidor);
    const QString doMotorLocal = VersaoDoMotor(local);
    ASSERT_TRUE(doServidor.contains(u'.') && doMotorLocal.contains(u'.'));
    // Two entries for four databases: the server comes first because the first path is on it, then
    // the embedded engine with a null name. The closed port adds nothing.
    const QJsonArray esperados{
        QJsonObject{{QStringLiteral("servidor"), servidor->servidor}, {QStringLiteral("versao"), doServidor}},
        QJsonObject{{QStringLiteral("servidor"), QJsonValue::Null}, {QStringLiteral("versao"), doMotorLocal}}};
    EXPECT_EQ(ServidoresDoRelatorio(r), esperados);
    const QJsonArray bases = r[QStringLiteral("bases")].toArray();
    ASSERT_EQ(bases.size(), 4);
    // One version for each path, in list order. The values are compared as JSON, so the last must
    // be a real null; an empty text would not match it.
    const QJsonArray versoes{doServidor, doMotorLocal, doServidor, QJsonValue::Null};
    QDateTime fimAnterior = QDateTime::fromString(r[QStringLiteral("inicio")].toString(), Qt::ISODateWithMs);
    for (qsizetype i = 0; i < bases.size(); ++i) {
        const QJsonObject b = bases[i].toObject();
        EXPECT_EQ(b[QStringLiteral("versao_servidor")], versoes[i]) << i;
        // Every database looked at has its times, the pre-flight's too.
        const QDateTime inicio = QDateTime::fromString(b[QStringLiteral("inicio")].toString(), Qt::ISODateWithMs);
        const QDateTime fim = QDateTime::fromString(b[QStringLiteral("fim")].toString(), Qt::ISODateWithMs);
        // Validity is asked for explicitly: a time left null in the report parses to an invalid
        // QDateTime, and the schema by itself would accept that null.
        EXPECT_TRUE(inicio.isValid() && fim.isValid() && fimAnterior <= inicio && inicio <= fim) << i;
        fimAnterior = fim;
    }
}

// The names are given by a function so that results read as a mode instead of an index. GoogleTest
// accepts only ASCII letters, digits and underscores in them, hence no accents.
INSTANTIATE_TEST_SUITE_P(Modos, VersoesDosServidores, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Verificacao" : "Atualizacao");
                         });

// In "Mistura" and "EstruturaEProcedimento" a single status 1 covers several different reasons.
// "ServidorFechado" puts the unreachable path first, which shows that the run goes on to the next
// database, and its Nova supplies the real database that the test needs.
INSTANTIATE_TEST_SUITE_P(
    Casos, Motivos,
    ::testing::Values(CasoMotivos{"TodasCompletas", {{Tipo::Nova, nullptr}, {Tipo::Completa, nullptr}}, 0},
                      CasoMotivos{"Mistura",
                                  {{Tipo::Nova, nullptr},
                                   {Tipo::Completa, nullptr},
                                   {Tipo::Diferente, "diferente"},
                                   {Tipo::Inexistente, "ligacao"},
                                   {Tipo::SemModulo, "modulo"}},
                                  1},
                      CasoMotivos{
                          "EstruturaEProcedimento",
                          {{Tipo::SemEstrutura, "estrutura"}, {Tipo::SemProcedimento, "script"}, {Tipo::Nova, nullptr}},
                          1},
                      CasoMotivos{"ServidorFechado", {{Tipo::ServidorFechado, "ligacao"}, {Tipo::Nova, nullptr}}, 1}),
    NomeDoCaso);

} // namespace
