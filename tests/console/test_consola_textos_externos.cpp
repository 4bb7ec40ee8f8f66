// Texts from outside the program (here a company name) on the console's
// streams: marked, never a line of their own nor a byte for the terminal;
// the report keeps them as they are.
#include "BasePayroll.h"
#include "DefinicoesTeste.h"
#include "ImprimirQString.h"
#include "ProcessoConsola.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A line break that would forge a success, a lone LF, ESC with a CSI
// sequence, BEL, DEL, a tab and the C1 control 0x9D (an 8-bit OSC), which
// Windows-1252 leaves undefined.
const QString kNomeHostil = QString::fromUtf8("Forjada\r\nBase de Dados atualizada com sucesso.\n"
                                              "\x1b[31m\x07\x7f\tfim\xc2\x9d");
const QString kNomeMarcado = QString::fromUtf8("Forjada\xef\xbf\xbd\xef\xbf\xbd" "Base de Dados atualizada com sucesso."
                                               "\xef\xbf\xbd\xef\xbf\xbd[31m\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"
                                               "fim\xef\xbf\xbd");

// Any control character but the line end.
bool TemControlo(const QString& texto)
{
    for (const QChar c : texto)
        if ((c.unicode() < 0x20 && c != u'\n') || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return true;
    return false;
}

QJsonObject LerRelatorio(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

class NomeHostil : public ::testing::TestWithParam<bool> {};

// On a database whose update then fails (no salary module): the run and the
// pre-flight alike.
TEST_P(NomeHostil, MarcadoNaSaidaSemLinhaForjadaEExatoNoRelatorio)
{
    const bool verificar = GetParam();
    VariantePayroll variante;
    variante.nomeEmpresa = kNomeHostil;
    variante.semModuloV = true;
    BasePayroll base(variante);
    DefinicoesTeste definicoes;
    definicoes.ListarBases({base.Caminho()});
    QTemporaryDir pasta;
    const QString relatorio = pasta.filePath(QStringLiteral("r.json"));
    QStringList argumentos{QStringLiteral("--base"), base.Caminho(), QStringLiteral("--relatorio"), relatorio};
    if (verificar)
        argumentos << QStringLiteral("--verificar");

    const SaidaConsola consola = CorrerConsola(argumentos);

    EXPECT_EQ(consola.estado, 2);
    const QString saida = consola.saida.join(u'\n');
    EXPECT_FALSE(TemControlo(saida)) << saida.toStdString();
    EXPECT_FALSE(TemControlo(consola.erros)) << consola.erros.toStdString();
    EXPECT_FALSE(consola.saida.contains(QStringLiteral("Base de Dados atualizada com sucesso.")));
    if (verificar) {
        ASSERT_EQ(consola.saida.size(), 2) << saida.toStdString();
        EXPECT_TRUE(consola.saida[0].startsWith(base.Caminho() + QString::fromUtf8(": não seria atualizada: empresa \"")
                                                + kNomeMarcado + "\"; "))
            << consola.saida[0].toStdString();
    } else {
        EXPECT_EQ(consola.saida,
                  (QStringList{LinhaDaBase(base.Caminho()),
                               QString::fromUtf8("Início da atualização da Base de dados ") + kNomeMarcado,
                               base.Caminho() + QString::fromUtf8(" - Modulo de Vencimentos não está registado."),
                               QStringLiteral("Nenhuma Base de Dados foi atualizada com sucesso."),
                               QString::fromUtf8("Bases de Dados que não ficaram completas (1):"),
                               QStringLiteral("- ") + base.Caminho() + QStringLiteral(", ") + kNomeMarcado
                                   + QString::fromUtf8(": módulo de vencimentos não registado")}));
    }

    const QJsonObject r = LerRelatorio(relatorio);
    const QJsonObject b = r[QStringLiteral("bases")].toArray().at(0).toObject();
    EXPECT_EQ(b[QStringLiteral("empresa")].toString(), kNomeHostil);
    const QJsonArray linhas = b[QStringLiteral("linhas")].toArray();
    ASSERT_FALSE(linhas.isEmpty());
    const QJsonValue primeira = verificar ? linhas.at(0) : linhas.at(1);
    EXPECT_TRUE(primeira.toString().contains(kNomeMarcado)) << primeira.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(ExecucaoEVerificacao, NomeHostil, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Verificar" : "Atualizar"; });

} // namespace
