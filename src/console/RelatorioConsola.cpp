#include "console/RelatorioConsola.h"

#include "platform/Consola.h"
#include "relatorio/ImpressoesDigitais.h"
#include "relatorio/PalavrasResultado.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

namespace {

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

// Empty while its turn runs, as a record cut short may be written.
QString TextoDoResultado(const RegistoBase& base)
{
    return base.resultado ? TextoResultado(*base.resultado) : QString();
}

QJsonObject Base(const RegistoBase& base)
{
    QJsonObject objeto{
        {QStringLiteral("caminho"), base.caminho},
        {QStringLiteral("empresa"), TextoOuNulo(base.entidade)},
        {QStringLiteral("resultado"), TextoDoResultado(base)},
        {QStringLiteral("linhas"), QJsonArray::fromStringList(base.linhas)},
        {QStringLiteral("duracao_ms"), base.duracaoMs},
        {QStringLiteral("estado_inicial"),
         base.estadoInicial.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(base.estadoInicial)},
        {QStringLiteral("copia_seguranca"), base.copiaSeguranca},
    };
    if (!base.verificacao.isEmpty())
        objeto.insert(QStringLiteral("verificacao"), base.verificacao);
    return objeto;
}

// The databases by resultado, every resultado of the mode named, 0 included.
QJsonObject Resumo(const RegistoExecucao& registo)
{
    const QList<ResultadoBase> resultados =
        registo.verificar
            ? QList<ResultadoBase>{ResultadoBase::SeriaAtualizada, ResultadoBase::JaInstalada, ResultadoBase::Falharia,
                                   ResultadoBase::Ignorada}
            : QList<ResultadoBase>{ResultadoBase::Atualizada, ResultadoBase::JaInstalada,  ResultadoBase::Falhou,
                                   ResultadoBase::NaoTentada, ResultadoBase::Desconhecido, ResultadoBase::Ignorada};
    QJsonObject resumo;
    for (const ResultadoBase resultado : resultados)
        resumo.insert(TextoResultado(resultado), 0);
    for (const RegistoBase& base : registo.bases)
        resumo.insert(TextoDoResultado(base), resumo.value(TextoDoResultado(base)).toInt() + 1);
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
        {QStringLiteral("sha256_script"), Sha256Script()},
        {QStringLiteral("sha256_procedimento"), Sha256Procedimento()},
        {QStringLiteral("inicio"), Instante(registo.inicio)},
        {QStringLiteral("fim"), Instante(registo.fim)},
        {QStringLiteral("maquina"), QSysInfo::machineHostName()},
        {QStringLiteral("utilizador"), QString::fromStdString(NomeUtilizador())},
        {QStringLiteral("codigo_saida"), registo.codigoSaida},
        {QStringLiteral("interrompida_por"), TextoOuNulo(registo.interrompidaPor)},
        {QStringLiteral("erro"), TextoOuNulo(registo.erro)},
        {QStringLiteral("saida_perdida"), TextoOuNulo(registo.saidaPerdida)},
        {QStringLiteral("resumo"), Resumo(registo)},
        {QStringLiteral("bases"), bases},
        {QStringLiteral("linhas_gerais"), QJsonArray::fromStringList(registo.linhasGerais)},
    };
    return QJsonDocument(relatorio).toJson(QJsonDocument::Indented);
}
