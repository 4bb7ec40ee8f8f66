#include "ui/RegistoExecucaoJanela.h"

#include "platform/Consola.h"
#include "relatorio/ImpressoesDigitais.h"
#include "relatorio/PalavrasResultado.h"

#include <QJsonArray>
#include <QSysInfo>
#include <algorithm>

namespace {

QString Instante(const QDateTime& instante)
{
    return instante.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

void RegistoExecucaoJanela::Iniciar(const PedidoAtualizacao& pedido)
{
    pedido_ = pedido;
    inicio_ = QDateTime::currentDateTimeUtc();
    turnos_.clear();
    relatorio_.reset();
}

void RegistoExecucaoJanela::InicioBaseDados(qsizetype linhasAntes)
{
    Turno turno;
    turno.primeira = linhasAntes;
    turno.relogio.start();
    turnos_.append(turno);
}

void RegistoExecucaoJanela::FimBaseDados(qsizetype linhasDepois)
{
    if (turnos_.isEmpty() || turnos_.last().fim)
        return;
    turnos_.last().fim = linhasDepois;
    turnos_.last().duracaoMs = turnos_.last().relogio.elapsed();
}

void RegistoExecucaoJanela::Terminar(const std::vector<TurnoBaseDados>& turnos, const QStringList& linhas,
                                     qsizetype linhasExecucao, bool interrompida)
{
    QJsonObject resumo = ResumoEmZero(false);
    std::vector<bool> doTurno(static_cast<size_t>(linhas.size()), false);
    QJsonArray bases;
    for (qsizetype i = 0; i < pedido_.bases.size(); ++i) {
        const auto indice = static_cast<size_t>(i);
        const bool terminou = indice < turnos.size();
        QJsonObject base{{QStringLiteral("caminho"), pedido_.bases[i]},
                         {QStringLiteral("empresa"), QJsonValue(QJsonValue::Null)},
                         {QStringLiteral("estado_inicial"), QJsonValue(QJsonValue::Null)}};
        ResultadoBase resultado = ResultadoBase::Ignorada;
        if (terminou) {
            resultado = ResultadoDe(turnos[indice]);
            if (turnos[indice].entidade)
                base.insert(QStringLiteral("empresa"), *turnos[indice].entidade);
        } else if (i < turnos_.size()) {
            resultado = ResultadoBase::Falhou;
        }
        QStringList linhasBase;
        if (i < turnos_.size()) {
            const Turno& turno = turnos_[i];
            const qsizetype fim = std::min(turno.fim.value_or(linhasExecucao), linhas.size());
            for (qsizetype l = turno.primeira; l < fim; ++l) {
                linhasBase << linhas[l];
                doTurno[static_cast<size_t>(l)] = true;
            }
            base.insert(QStringLiteral("duracao_ms"),
                        turno.fim ? turno.duracaoMs : static_cast<qint64>(turno.relogio.elapsed()));
        } else {
            base.insert(QStringLiteral("duracao_ms"), 0);
        }
        const QString texto = TextoResultado(resultado);
        base.insert(QStringLiteral("resultado"), texto);
        base.insert(QStringLiteral("linhas"), QJsonArray::fromStringList(linhasBase));
        resumo.insert(texto, resumo.value(texto).toInt() + 1);
        bases.append(base);
    }
    resumo.insert(QStringLiteral("total"), static_cast<qint64>(pedido_.bases.size()));
    QStringList gerais;
    for (qsizetype l = 0; l < linhas.size(); ++l)
        if (!doTurno[static_cast<size_t>(l)])
            gerais << linhas[l];
    relatorio_ = QJsonObject{
        {QStringLiteral("ferramenta"), QStringLiteral("atualizar-irs")},
        {QStringLiteral("versao"), QStringLiteral(VERSAO_FERRAMENTA)},
        {QStringLiteral("modo"), QStringLiteral("atualizacao")},
        {QStringLiteral("sobrepor"), pedido_.sobrepor},
        {QStringLiteral("conjunto"), pedido_.idTabela},
        {QStringLiteral("sha256_script"), Sha256Script()},
        {QStringLiteral("sha256_procedimento"), Sha256Procedimento()},
        {QStringLiteral("inicio"), Instante(inicio_)},
        {QStringLiteral("fim"), Instante(QDateTime::currentDateTimeUtc())},
        {QStringLiteral("maquina"), QSysInfo::machineHostName()},
        {QStringLiteral("utilizador"), QString::fromStdString(NomeUtilizador())},
        {QStringLiteral("interrompida_por"),
         interrompida ? QJsonValue(QString::fromUtf8("o operador (Fechar)")) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("resumo"), resumo},
        {QStringLiteral("bases"), bases},
        {QStringLiteral("linhas_gerais"), QJsonArray::fromStringList(gerais)},
    };
}
