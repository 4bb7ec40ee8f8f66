#include "console/RelatorioConsola.h"

#include "platform/Consola.h"
#include "shell/Erro.h"
#include "shell/TextoVisivel.h"
#include "payload/Payload.h"
#include "shell/Windows1252.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSysInfo>
#include <filesystem>
#include <system_error>

namespace {

QString Sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QJsonValue TextoOuNulo(const std::optional<QString>& texto)
{
    return texto ? QJsonValue(*texto) : QJsonValue(QJsonValue::Null);
}

QJsonValue TextoOuNulo(const QString& texto)
{
    return texto.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(texto);
}

QString Instante(const QDateTime& instante)
{
    return instante.toUTC().toString(Qt::ISODateWithMs);
}

QJsonObject Base(const RegistoBase& base)
{
    QJsonObject objeto{
        {QStringLiteral("caminho"), base.caminho},
        {QStringLiteral("empresa"), TextoOuNulo(base.entidade)},
        {QStringLiteral("resultado"), base.resultado},
        {QStringLiteral("linhas"), QJsonArray::fromStringList(base.linhas)},
        {QStringLiteral("duracao_ms"), base.duracaoMs},
        {QStringLiteral("estado_inicial"),
         base.estadoInicial.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(base.estadoInicial)},
    };
    if (!base.verificacao.isEmpty())
        objeto.insert(QStringLiteral("verificacao"), base.verificacao);
    return objeto;
}

// The databases by resultado, every resultado of the mode named, 0 included.
QJsonObject Resumo(const RegistoExecucao& registo)
{
    const QStringList resultados =
        registo.verificar
            ? QStringList{QStringLiteral("seria_atualizada"), QStringLiteral("ja_instalada"),
                          QStringLiteral("falharia"), QStringLiteral("ignorada")}
            : QStringList{QStringLiteral("atualizada"),  QStringLiteral("ja_instalada"), QStringLiteral("falhou"),
                          QStringLiteral("nao_tentada"), QStringLiteral("desconhecido"), QStringLiteral("ignorada")};
    QJsonObject resumo;
    for (const QString& resultado : resultados)
        resumo.insert(resultado, 0);
    for (const RegistoBase& base : registo.bases)
        resumo.insert(base.resultado, resumo.value(base.resultado).toInt() + 1);
    resumo.insert(QStringLiteral("total"), static_cast<qint64>(registo.bases.size()));
    return resumo;
}

} // namespace

QByteArray RelatorioJson(const RegistoExecucao& registo)
{
    QJsonArray bases;
    for (const RegistoBase& base : registo.bases)
        bases.append(Base(base));
    const QJsonObject relatorio{
        {QStringLiteral("ferramenta"), QStringLiteral("atualizar-irs-consola")},
        {QStringLiteral("versao"), QStringLiteral(VERSAO_FERRAMENTA)},
        {QStringLiteral("modo"), registo.verificar ? QStringLiteral("verificacao") : QStringLiteral("atualizacao")},
        {QStringLiteral("sobrepor"), registo.sobrepor},
        {QStringLiteral("conjunto"), registo.conjunto},
        {QStringLiteral("sha256_script"), Sha256(CarregarRecursoTexto(QStringLiteral("script_sql")))},
        {QStringLiteral("sha256_procedimento"), Sha256(ParaWindows1252(TextoProcedimentoV_IRS2_DO_SEL()))},
        {QStringLiteral("inicio"), Instante(registo.inicio)},
        {QStringLiteral("fim"), Instante(registo.fim)},
        {QStringLiteral("maquina"), QSysInfo::machineHostName()},
        {QStringLiteral("utilizador"), QString::fromStdString(NomeUtilizador())},
        {QStringLiteral("codigo_saida"), registo.codigoSaida},
        {QStringLiteral("interrompida_por"), TextoOuNulo(registo.interrompidaPor)},
        {QStringLiteral("erro"), TextoOuNulo(registo.erro)},
        {QStringLiteral("resumo"), Resumo(registo)},
        {QStringLiteral("bases"), bases},
        {QStringLiteral("linhas_gerais"), QJsonArray::fromStringList(registo.linhasGerais)},
    };
    return QJsonDocument(relatorio).toJson(QJsonDocument::Indented);
}

namespace {

// Beside the path given, not beside what a link there points at.
QString NomeTemporario(const QString& caminho)
{
    const QFileInfo destino(caminho);
    const QString sufixo = QString::number(QRandomGenerator::system()->generate64(), 16);
    return destino.absoluteDir().filePath(QStringLiteral(".%1.%2.tmp").arg(destino.fileName(), sufixo));
}

} // namespace

FicheiroRelatorio::FicheiroRelatorio(const QString& caminho) : caminho_(caminho), temporario_(NomeTemporario(caminho))
{
    const auto falhou = [this](const QString& motivo) {
        return Erro(QStringLiteral("Não foi possível criar o relatório %1: %2").arg(TextoVisivel(caminho_), motivo));
    };
    // Known now, not after the run: no file can replace a folder.
    const QFileInfo destino(caminho_);
    if (destino.isDir() && !destino.isSymLink())
        throw falhou(QStringLiteral("é uma pasta"));
    // A new file only: nothing that exists there, link or not, is opened.
    if (!temporario_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw falhou(temporario_.errorString());
}

FicheiroRelatorio::~FicheiroRelatorio()
{
    if (!concluido_)
        temporario_.remove();
}

void FicheiroRelatorio::Concluir(const RegistoExecucao& registo)
{
    const QByteArray json = RelatorioJson(registo);
    const auto falhou = [this](const QString& motivo) {
        return Erro(QStringLiteral("Não foi possível escrever o relatório %1: %2").arg(TextoVisivel(caminho_), motivo));
    };
    if (temporario_.write(json) != json.size() || !temporario_.flush())
        throw falhou(temporario_.errorString());
    temporario_.close();
    // rename(2) and MoveFileEx replace the name itself, a link included;
    // QFile::rename would refuse an existing file.
    std::error_code erro;
    std::filesystem::rename(QFileInfo(temporario_.fileName()).filesystemAbsoluteFilePath(),
                            QFileInfo(caminho_).filesystemAbsoluteFilePath(), erro);
    if (erro)
        throw falhou(QString::fromLocal8Bit(erro.message()));
    concluido_ = true;
}
