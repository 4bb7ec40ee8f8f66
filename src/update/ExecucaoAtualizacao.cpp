#include "update/ExecucaoAtualizacao.h"

#include "update/AtualizarBaseDados.h"
#include "shell/Caixas.h"
#include "db/Consulta.h"
#include "update/DescricaoInstalacao.h"
#include "update/MotorAtualizacao.h"
#include "shell/Erro.h"
#include "shell/Interrupcao.h"
#include "db/Ligacao.h"
#include "db/LigarBaseDados.h"
#include "payload/Payload.h"
#include "shell/RunLog.h"
#include "shell/TextoVisivel.h"
#include "db/Transacao.h"
#include "shell/Windows1252.h"

namespace {

// Closes the connection when a database's turn ends by an error that the
// turn itself did not handle; the normal end closes it in the open, where
// a failing close counts.
class FechoEmErro {
public:
    explicit FechoEmErro(Ligacao& ligacao) : ligacao_(ligacao) {}
    ~FechoEmErro()
    {
        if (!ativo_)
            return;
        try {
            ligacao_.Fechar();
        } catch (...) {
            // Already unwinding with the error that matters.
        }
    }
    FechoEmErro(const FechoEmErro&) = delete;
    FechoEmErro& operator=(const FechoEmErro&) = delete;
    void Desativar() { ativo_ = false; }

private:
    Ligacao& ligacao_;
    bool ativo_ = true;
};

[[noreturn]] void Interromper(const DestinoLog& destino, const QString& mensagem)
{
    EscreverLog(destino, mensagem, tmLog);
    throw Interrupcao(mensagem);
}

// A database's turn stops on its own when a call's deadline runs out: the
// run's request to stop, or the connection's, whichever comes first.
class AvisoSemResposta {
public:
    AvisoSemResposta(Ligacao& ligacao, PedidoInterrupcao& paragem)
        : ligacao_(ligacao), anterior_(ligacao.DefinirAvisoSemResposta(&paragem))
    {
    }
    ~AvisoSemResposta() { ligacao_.DefinirAvisoSemResposta(anterior_); }
    AvisoSemResposta(const AvisoSemResposta&) = delete;
    AvisoSemResposta& operator=(const AvisoSemResposta&) = delete;

private:
    Ligacao& ligacao_;
    PedidoInterrupcao* anterior_;
};

QString NomeServidorDe(const Ligacao& ligacao, const QString& caminho)
{
    const std::optional<ServidorRemoto> servidor = ligacao.Servidor(caminho);
    return servidor ? TextoVisivel(NomeServidor(*servidor)) : QString();
}

// Whether the server committed is unknown: the truth is in the database.
QString TextoConfirmacaoDesconhecida(const QString& caminho)
{
    return QString::fromUtf8("A ligação perdeu-se à espera da resposta ao COMMIT: não se sabe se a Base de Dados [%1] "
                             "ficou atualizada; verifique-a com atualizar-irs-consola --verificar.")
        .arg(caminho);
}

// The database's turn broken off: rolled back by the client, or, when the
// server did not answer, left to the server by cutting the connection;
// unless a COMMIT was waiting for its reply.
QString TextoInterrupcaoNaBase(const Ligacao& ligacao, const QString& caminho)
{
    if (ligacao.ConfirmacaoIncerta())
        return QString::fromUtf8("Atualização interrompida na Base de Dados [%1]. ").arg(caminho)
               + TextoConfirmacaoDesconhecida(caminho);
    if (ligacao.Cortada())
        return TextoInterrupcaoSemResposta(caminho);
    return QString::fromUtf8("Atualização interrompida: o trabalho por confirmar da Base de Dados [%1] foi desfeito.")
        .arg(caminho);
}

// After a COMMIT lost its reply: one attachment more, within the deadline,
// to read what the database holds. True when the set is complete there;
// `respondeu` when the server let it read.
bool LerDepoisDaConfirmacaoPerdida(const DestinoLog& destino, Ligacao& IBConn, const QString& caminho,
                                   const ScriptAtualizacao& script, const QString& idTabela, bool& respondeu)
{
    respondeu = false;
    const auto fecharCalado = [&IBConn] {
        try {
            IBConn.Fechar();
        } catch (const std::exception&) {
            // A lost connection ends closed all the same.
        }
    };
    fecharCalado();
    std::optional<EstadoInstalacao> estado;
    try {
        LigarBaseDados(IBConn, caminho);
        {
            OpcoesTransacao opcoes;
            opcoes.soLeitura = true;
            Transacao leitura(IBConn, opcoes);
            Consulta consulta(IBConn, leitura);
            estado = LerEstadoInstalacao(consulta, idTabela, script.linhas, TextoProcedimentoV_IRS2_DO_SEL());
        }
        IBConn.Fechar();
        respondeu = true;
    } catch (const std::exception& erro) {
        fecharCalado();
        EscreverLog(destino, TextoConfirmacaoDesconhecida(TextoVisivel(caminho)), tmLog);
        if (const QString razao = MensagemDe(erro); !razao.isEmpty())
            EscreverLog(destino, razao, tmLog);
        return false;
    }
    if (estado->situacao == SituacaoConjunto::Completo) {
        EscreverLog(destino,
                    QString::fromUtf8("A ligação perdeu-se à espera da resposta ao COMMIT, mas a confirmação chegou ao "
                                      "servidor: a Tabela de IRS %1 está completa.")
                        .arg(idTabela),
                    tmLog);
        return true;
    }
    EscreverLog(destino,
                QString::fromUtf8("A ligação perdeu-se à espera da resposta ao COMMIT. ")
                    + DescreverEstado(*estado, idTabela),
                tmLog);
    return false;
}

} // namespace

QString TextoSemResposta(const QString& servidor, int segundos)
{
    return QString::fromUtf8("O servidor %1 não respondeu em %2 s; a ligação foi cortada.").arg(servidor).arg(segundos);
}

QString TextoDesistenciaSemResposta(const Ligacao& ligacao)
{
    return QString::fromUtf8(
               "O servidor %1 não respondeu em %2 s e a chamada em curso não terminou depois de cortada a "
               "ligação; a execução terminou.")
        .arg(NomeServidorDe(ligacao, ligacao.Path()))
        .arg(ligacao.LimiteChamadas());
}

QString TextoNaoTentada(const QString& caminho, const QString& servidor)
{
    return QString::fromUtf8("Base de Dados [%1] não tentada: o servidor %2 não respondeu nesta execução.")
        .arg(caminho, servidor);
}

void EscreverResumo(const DestinoLog& destino, const ResumoExecucao& resumo)
{
    const int sucessos = resumo.Quantas(ResultadoBase::Atualizada);
    const int falhas = resumo.Total() - sucessos;
    // With nothing processed, "all updated" would be a false success.
    if (sucessos + falhas == 0)
        EscreverLog(destino, QString::fromUtf8("Não há nenhuma Base de Dados para atualizar."), tmAviso,
                    {BotaoDialogo::mbOK});
    else if (falhas == 0)
        EscreverLog(destino, QStringLiteral("Todas as Bases de Dados atualizadas com sucesso."), tmInformacao);
    else if (sucessos == 0)
        EscreverLog(destino, QStringLiteral("Nenhuma Base de Dados foi atualizada com sucesso."), tmErro);
    else
        EscreverLog(destino,
                    QStringLiteral("%1 Base(s) de Dados atualizada(s) com successo\r\n"
                                   "Occorreram erros em %2 Base(s) de Dados")
                        .arg(sucessos)
                        .arg(falhas),
                    tmAviso, {BotaoDialogo::mbOK});
}

QString TextoInterrupcaoAntesDe(const QString& caminho)
{
    return QString::fromUtf8("Atualização interrompida antes da Base de Dados [%1].").arg(TextoVisivel(caminho));
}

QString TextoInterrupcaoSemResposta(const QString& caminho)
{
    return QString::fromUtf8("Atualização interrompida: o servidor da Base de Dados [%1] não respondeu e a ligação foi "
                             "cortada; o servidor desfaz o trabalho por confirmar.")
        .arg(caminho);
}

QStringList LinhasDoScriptSQL()
{
    // As a text file's lines are read: a last line break opens no further
    // line. Through the codec that turns them back into the same bytes at the
    // server.
    QStringList linhas = DeWindows1252(CarregarRecursoTexto(QStringLiteral("script_sql"))).split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

bool ConfirmarSobreposicao(Caixas& caixas)
{
    return caixas.MostrarAviso(QStringLiteral("Tem a certeza que deseja sobrepor as tabelas de IRS?"),
                               {BotaoDialogo::mbYes, BotaoDialogo::mbNo})
           != mrNo;
}

TurnoBaseDados AtualizarTurno(const QString& caminho, const PedidoAtualizacao& pedido, const ScriptAtualizacao& script,
                              ComponentesAtualizacao& componentes, const std::function<void(Ligacao&)>& aoLigar,
                              const std::function<void(const QString&)>& entidadeLida)
{
    const DestinoLog& destino = componentes.destino;
    Ligacao& IBConn = componentes.IBConn;
    // One database, one outcome, decided by its final commit: a close that
    // fails after the turn is logged, and changes nothing that was committed.
    TurnoBaseDados turno;
    turno.caminho = caminho;
    turno.inicio = QDateTime::currentDateTimeUtc();
    turno.servidor = NomeServidorDe(IBConn, caminho);
    bool& atualizada = turno.atualizada;
    // A server that let one deadline run out in this run costs no second.
    const auto naoTentada = [&] {
        EscreverLog(destino, TextoNaoTentada(TextoVisivel(caminho), turno.servidor), tmLog);
        turno.naoTentada = true;
        turno.falha = FalhaTurno{MotivoFalha::NaoTentada, {}, {}};
        turno.fim = QDateTime::currentDateTimeUtc();
        return turno;
    };
    if (IBConn.ServidorSemRespostaNaExecucao(caminho))
        return naoTentada();
    PedidoInterrupcao paragem(&componentes.interrupcao);
    ScriptAtualizacao scriptTurno = script;
    scriptTurno.paragem = &paragem;
    scriptTurno.pastaCopia = pedido.pastaCopia;
    const AvisoSemResposta aviso(IBConn, paragem);
    // What the turn did after its server let the deadline run out is that.
    const auto semResposta = [&IBConn, &componentes] {
        return IBConn.SemResposta() && !componentes.interrupcao.Pedida();
    };
    try {
        LigarBaseDados(IBConn, caminho);
        FechoEmErro fecho(IBConn);
        if (aoLigar)
            aoLigar(IBConn);
        try {
            turno.resultado = AtualizarBaseDados(
                destino, IBConn, componentes.qryGeral, scriptTurno, pedido.sobrepor, pedido.idTabela,
                componentes.emailSuporte, [&destino, &turno, &entidadeLida](const QString& entidade) {
                    turno.entidade = entidade;
                    if (entidadeLida)
                        entidadeLida(entidade);
                    EscreverLog(destino, QString::fromUtf8("Início da atualização da Base de dados ") + TextoVisivel(entidade),
                                tmLog);
                });
            atualizada = turno.resultado->Atualizada();
            turno.falha = turno.resultado->falha;
            if (atualizada)
                EscreverLog(destino, QStringLiteral("Base de Dados atualizada com sucesso."), tmLog);
        } catch (const std::exception& erro) {
            turno.falha = FalhaDe(MotivoFalha::Erro, erro);
            if (!semResposta())
                EscreverLog(destino, MensagemDe(erro), tmLog);
        }
        fecho.Desativar();
        IBConn.Fechar();
    } catch (const ServidorSemRespostaNestaExecucao&) {
        return naoTentada();
    } catch (const std::exception& erro) {
        turno.falha = FalhaDe(MotivoFalha::Ligacao, erro);
        EscreverLog(destino, QString::fromUtf8("Erro ao ligar à Base de Dados [%1]").arg(TextoVisivel(IBConn.Path())), tmLog);
        // The line alone tells an administrator nothing to act on.
        if (const QString razao = MensagemDe(erro); !razao.isEmpty())
            EscreverLog(destino, razao, tmLog);
    } catch (const Interrupcao&) {
        // The connection is closed by now, and its open work rolled back.
        if (componentes.interrupcao.Pedida())
            Interromper(destino, TextoInterrupcaoNaBase(IBConn, TextoVisivel(caminho)));
    }
    turno.versaoServidor = IBConn.VersaoServidor();
    // A call cancelled for the end of the program failed the turn: that end
    // is what happened to it, not a failure to go on from.
    if (!atualizada && componentes.interrupcao.Pedida())
        Interromper(destino, TextoInterrupcaoNaBase(IBConn, TextoVisivel(caminho)));
    const bool semRespostaNoTurno = semResposta();
    if (semRespostaNoTurno) {
        EscreverLog(destino, TextoSemResposta(turno.servidor, IBConn.LimiteChamadas()), tmLog);
        turno.falha = FalhaTurno{MotivoFalha::ServidorSemResposta, {}, {}};
    }
    bool respondeuDepois = false;
    if (!atualizada && IBConn.ConfirmacaoIncerta()) {
        atualizada = LerDepoisDaConfirmacaoPerdida(destino, IBConn, caminho, script, pedido.idTabela, respondeuDepois);
        turno.desconhecido = !respondeuDepois;
        if (turno.desconhecido)
            turno.falha = FalhaTurno{MotivoFalha::Desconhecido, {}, {}};
    }
    if (atualizada)
        turno.falha.reset();
    turno.fim = QDateTime::currentDateTimeUtc();
    // A server that answered the second look is not dead for the run.
    if (semRespostaNoTurno && !respondeuDepois)
        IBConn.MarcarServidorSemResposta();
    return turno;
}

void ExecutarAtualizacao(const PedidoAtualizacao& pedido, ObservadorAtualizacao& observador,
                         ComponentesAtualizacao& componentes)
{
    MotorAtualizacao motor(pedido, {PostoAtualizacao{componentes.IBConn, componentes.qryGeral}},
                           MeiosMotor{componentes.emailSuporte, componentes.interrupcao, componentes.destino,
                                      componentes.destino, observador});
    motor.Executar();
}
