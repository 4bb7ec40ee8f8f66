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

// In the machine's local time with its offset from UTC. The turns read the
// clock in UTC: the local time's zone is looked up here, on one thread, not
// by every worker at once.
QJsonValue InstanteLocal(const QDateTime& instante)
{
    if (!instante.isValid())
        return QJsonValue(QJsonValue::Null);
    const QDateTime local = instante.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QJsonValue MotivoOuNulo(const std::optional<FalhaTurno>& falha)
{
    return falha ? QJsonValue(TextoMotivo(falha->motivo)) : QJsonValue(QJsonValue::Null);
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
        {QStringLiteral("motivo"), MotivoOuNulo(base.falha)},
        {QStringLiteral("sqlstate"), base.falha ? TextoOuNulo(base.falha->sqlstate) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("codigo_erro"),
         base.falha && base.falha->codigo ? QJsonValue(*base.falha->codigo) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("servidor"), TextoOuNulo(base.servidor)},
        {QStringLiteral("versao_servidor"), TextoOuNulo(base.versaoServidor)},
        {QStringLiteral("inicio"), InstanteLocal(base.inicio)},
        {QStringLiteral("fim"), InstanteLocal(base.fim)},
    };
    if (!base.verificacao.isEmpty())
        objeto.insert(QStringLiteral("verificacao"), base.verificacao);
    return objeto;
}

// The databases by resultado, every resultado of the mode named, 0 included.
QJsonObject Resumo(const RegistoExecucao& registo)
{
    QJsonObject resumo = ResumoEmZero(registo.verificar);
    for (const RegistoBase& base : registo.bases)
        resumo.insert(TextoDoResultado(base), resumo.value(TextoDoResultado(base)).toInt() + 1);
    resumo.insert(QStringLiteral("total"), static_cast<qint64>(registo.bases.size()));
    QJsonArray falhas;
    for (const RegistoBase& base : registo.bases)
        if (base.falha)
            falhas.append(QJsonObject{{QStringLiteral("caminho"), base.caminho},
                                      {QStringLiteral("servidor"), TextoOuNulo(base.servidor)},
                                      {QStringLiteral("motivo"), TextoMotivo(base.falha->motivo)}});
    resumo.insert(QStringLiteral("falhas"), falhas);
    return resumo;
}

// Each server whose version a turn read, with that version, in the list's
// order: the same whether the databases ran one at a time or several at
// once. The embedded engine's as null.
QJsonArray Servidores(const RegistoExecucao& registo)
{
    QList<const RegistoBase*> lidas;
    for (const RegistoBase& base : registo.bases)
        if (base.versaoServidor)
            lidas << &base;
    QJsonArray servidores;
    for (const RegistoBase* base : lidas) {
        const QJsonObject servidor{{QStringLiteral("servidor"), TextoOuNulo(base->servidor)},
                                   {QStringLiteral("versao"), *base->versaoServidor}};
        if (!servidores.contains(servidor))
            servidores.append(servidor);
    }
    return servidores;
}

} // namespace

QString TextoMotivo(MotivoFalha motivo)
{
    switch (motivo) {
    case MotivoFalha::Ligacao:
        return QStringLiteral("ligacao");
    case MotivoFalha::Estrutura:
        return QStringLiteral("estrutura");
    case MotivoFalha::Reservada:
        return QStringLiteral("reservada");
    case MotivoFalha::Modulo:
        return QStringLiteral("modulo");
    case MotivoFalha::EscaloesOrfaos:
        return QStringLiteral("escaloes_orfaos");
    case MotivoFalha::Diferente:
        return QStringLiteral("diferente");
    case MotivoFalha::CopiaFalhou:
        return QStringLiteral("copia_falhou");
    case MotivoFalha::ProcedimentoEmUso:
        return QStringLiteral("procedimento_em_uso");
    case MotivoFalha::Script:
        return QStringLiteral("script");
    case MotivoFalha::Erro:
        return QStringLiteral("erro");
    case MotivoFalha::ServidorSemResposta:
        return QStringLiteral("servidor_sem_resposta");
    case MotivoFalha::NaoTentada:
        return QStringLiteral("nao_tentada");
    case MotivoFalha::Desconhecido:
        return QStringLiteral("desconhecido");
    case MotivoFalha::Interrompida:
        return QStringLiteral("interrompida");
    case MotivoFalha::NaoIniciada:
        return QStringLiteral("nao_iniciada");
    }
    return QStringLiteral("erro");
}

QByteArray RelatorioJson(const RegistoExecucao& registo)
{
    QJsonArray bases;
    for (const RegistoBase& base : registo.bases)
        bases.append(Base(base));
    const QJsonObject relatorio{
        {QStringLiteral("ferramenta"), QStringLiteral("atualizar-irs-consola")},
        {QStringLiteral("versao"), QStringLiteral(VERSAO_FERRAMENTA)},
        {QStringLiteral("versao_formato"), kVersaoFormatoRelatorio},
        {QStringLiteral("paralelo"), registo.paralelo},
        {QStringLiteral("cliente"),
         registo.cliente.isEmpty()
             ? QJsonValue(QJsonValue::Null)
             : QJsonValue(QJsonObject{{QStringLiteral("caminho"), registo.cliente},
                                      {QStringLiteral("versao"), TextoOuNulo(registo.versaoCliente)}})},
        {QStringLiteral("servidores"), Servidores(registo)},
        {QStringLiteral("definicoes"),
         QJsonObject{{QStringLiteral("produto"), QJsonArray::fromStringList(registo.origensProduto)},
                     {QStringLiteral("ferramenta"), TextoOuNulo(registo.definicoesFerramenta)}}},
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
