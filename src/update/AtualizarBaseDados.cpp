#include "update/AtualizarBaseDados.h"

#include "db/Consulta.h"
#include "db/CopiaSeguranca.h"
#include "shell/Erro.h"
#include "shell/Interrupcao.h"
#include "db/ErroBD.h"
#include "update/DescricaoInstalacao.h"
#include "update/LigacoesConcorrentes.h"
#include "update/LeituraInicial.h"
#include "db/Ligacao.h"
#include "db/ObterEntidade.h"
#include "payload/Payload.h"
#include "shell/RunLog.h"
#include "update/ScriptSQL.h"
#include "shell/TextoVisivel.h"
#include "db/Transacao.h"
#include "update/Triagem.h"

#include <QDir>
#include <utility>

namespace {

// The tables the script writes, reserved for protected write from the
// checks to the last commit: a second update of the same database fails at
// once instead of writing beside this one.
const QStringList& TabelasReservadas()
{
    static const QStringList tabelas{QStringLiteral("V_IRS2"), QStringLiteral("V_IRS2_EX"), QStringLiteral("V_IRS")};
    return tabelas;
}

// How long the procedure's redefinition waits for other attachments: one
// that called it once and sits idle gives it up at once when asked, which a
// transaction that does not wait never does; one that is running it keeps it.
constexpr int kEsperaProcedimentoSegundos = 5;

// Reservations on trnIRS for one update, whatever way it ends.
class Reserva {
public:
    explicit Reserva(Transacao& transacao) : transacao_(transacao) { transacao_.DefinirReservas(TabelasReservadas()); }
    ~Reserva() { transacao_.DefinirReservas({}); }
    Reserva(const Reserva&) = delete;
    Reserva& operator=(const Reserva&) = delete;

private:
    Transacao& transacao_;
};

// The tables' reservations another transaction holds.
bool ConflitoDeBloqueio(const std::exception& erro)
{
    const auto* bd = dynamic_cast<const ErroBD*>(&erro);
    return bd && bd->ConflitoDeBloqueio();
}

// The procedure another attachment runs, or redefines and has not
// committed.
bool ProcedimentoPreso(const std::exception& erro)
{
    const auto* bd = dynamic_cast<const ErroBD*>(&erro);
    return bd && bd->ObjetoPresoPorOutraTransacao();
}

// Read in a transaction of its own: trnIRS may be the one that could not
// take its reservations.
QString LinhasLigacoes(Ligacao& ligacao)
{
    QStringList linhas;
    try {
        Transacao leitura(ligacao);
        Consulta consulta(ligacao, leitura);
        for (const LigacaoConcorrente& outra : LerLigacoesConcorrentes(consulta))
            linhas << QString::fromUtf8("Ligação de ") + DescreverLigacao(outra);
        // The one that held it may have ended since; a user who sees only
        // their own attachments cannot say that of the others'.
        if (linhas.isEmpty())
            linhas << (VeTodasAsLigacoes(consulta)
                           ? QString::fromUtf8("Nenhuma outra ligação a esta Base de Dados neste momento.")
                           : QString::fromUtf8("Nenhuma outra ligação deste utilizador neste momento; as de outros "
                                               "utilizadores não lhe são visíveis."));
    } catch (const std::exception& erro) {
        linhas << QString::fromUtf8("Não foi possível ler as outras ligações: ") + MensagemDe(erro);
    }
    return linhas.join(QStringLiteral("\r\n"));
}

// The count of a check, with the query closed again however the open ends.
qint64 Contar(Consulta& qryGeral, const QString& sql)
{
    qryGeral.DefinirSQL(sql);
    const FecharAoSair fechar(qryGeral);
    qryGeral.AbrirValorInteiro();
    return qryGeral.Inteiro(0);
}

} // namespace

bool ExisteTabelaIRS2(Consulta& qryGeral)
{
    return Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'V_IRS2'")) > 0;
}

bool ModuloRegistado(Consulta& qryGeral)
{
    return Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM NTQ$MODULE WHERE DS_MODULE = 'V'")) > 0;
}

bool ExisteTabelaAno(Consulta& qryGeral, const QString& idTabela)
{
    return Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM V_IRS2 WHERE ID_TBLIRS2_IRS = ") + idTabela) > 0;
}

qint64 ContarEscaloesConjunto(Consulta& qryGeral, const QString& idTabela)
{
    return Contar(qryGeral, QStringLiteral("SELECT COUNT(*) FROM V_IRS2_EX WHERE ID_TBLIRS2_IRS = ") + idTabela);
}

namespace {

// The insert's failure, in the error box: the procedure's redefinition
// and the script's run meet it alike.
void EscreverErroInsercao(const DestinoLog& destino, const std::exception& erro)
{
    EscreverLog(destino, QStringLiteral("Erro ao inserir nova Tabela de IRS.\r\n") + MensagemDe(erro), tmErro);
}

// A runner of the withholding-tables script's lines, each statement
// screened before it runs.
void Triar(ScriptSQL& scptIRS, const ScriptAtualizacao& script, const QStringList& linhas)
{
    scptIRS.SQL() = linhas;
    scptIRS.OnStatement = scptIRSStatement;
    scptIRS.EntreInstrucoes = script.entreInstrucoes;
    scptIRS.EmBlocos = script.emBlocos;
    scptIRS.Paragem = script.paragem;
}

// After a call failed: one cancelled for the end of the program is that
// end, not the database's failure to report.
void InterromperSePedido(const PedidoInterrupcao* paragem)
{
    if (InterrupcaoPedida(paragem))
        throw Interrupcao(QString());
}

// Runs a script and commits what its last segment wrote; a failure is
// rolled back and handed to falha, and the answer is false.
template <typename Falha>
bool ExecutarEConfirmar(ScriptSQL& executar, Transacao& transacao, Falha falha)
{
    try {
        executar.Execute();
        transacao.Confirmar();
        return true;
    } catch (const std::exception& erro) {
        transacao.Reverter();
        InterromperSePedido(executar.Paragem);
        falha(erro);
        return false;
    }
}

// The structure check in a transaction of its own: trnIRS is the one that
// could not start.
bool EstruturaSuportada(Ligacao& ligacao)
{
    Transacao leitura(ligacao);
    Consulta consulta(ligacao, leitura);
    return ExisteTabelaIRS2(consulta);
}

// The company name in a transaction of its own, when trnIRS could not start.
void LerEntidadeAParte(Ligacao& ligacao, const AoLerEntidade& aoLerEntidade)
{
    Transacao leitura(ligacao);
    Consulta consulta(ligacao, leitura);
    const QString entidade = ObterEntidade(consulta);
    if (aoLerEntidade)
        aoLerEntidade(entidade);
}

// Redefines v_irs2_do_sel in a transaction of its own, committed before
// the set is written: only the commit answers whether another attachment
// holds the procedure, and when it does nothing has changed. False, with
// the reason in the run log and the insert's failure in the error box, when
// it could not.
bool RedefinirProcedimento(const DestinoLog& destino, Ligacao& ligacao, const ScriptAtualizacao& script,
                           std::optional<FalhaTurno>& falha)
{
    OpcoesTransacao opcoes;
    opcoes.esperaSegundos = kEsperaProcedimentoSegundos;
    Transacao propria(ligacao, opcoes);
    ScriptSQL scptV_IRS2_DO_SEL(propria);
    scptV_IRS2_DO_SEL.SQL() = TextoProcedimentoV_IRS2_DO_SEL().split(QStringLiteral("\r\n"));
    scptV_IRS2_DO_SEL.EntreInstrucoes = script.entreInstrucoes;
    scptV_IRS2_DO_SEL.Paragem = script.paragem;
    return ExecutarEConfirmar(scptV_IRS2_DO_SEL, propria, [&destino, &ligacao, &falha](const std::exception& erro) {
        const bool preso = ProcedimentoPreso(erro);
        falha = FalhaDe(preso ? MotivoFalha::ProcedimentoEmUso : MotivoFalha::Script, erro);
        if (preso)
            EscreverLog(destino, TextoVisivel(ligacao.Path())
                            + QString::fromUtf8(" - O procedimento V_IRS2_DO_SEL está em uso por outra ligação a esta "
                                                "Base de Dados; nada foi alterado. Feche o Tarvo nos outros postos e "
                                                "aplique de novo.\r\n")
                            + LinhasLigacoes(ligacao),
                        tmLog);
        EscreverErroInsercao(destino, erro);
    });
}

// After a failure, once what failed is rolled back: what the database now
// holds, part by part, as read again in a transaction ended at once.
void RegistarEstado(const DestinoLog& destino, Ligacao& ligacao, Consulta& qryGeral, const ScriptAtualizacao& script,
                    const QString& idTabela)
{
    Transacao& T = ligacao.TransacaoPadrao();
    try {
        const EstadoInstalacao estado = LerEstadoInstalacao(qryGeral, idTabela, script.linhas,
                                                            TextoProcedimentoV_IRS2_DO_SEL(), PartesLidas::Todas);
        T.Reverter();
        EscreverLog(destino, DescreverEstado(estado, idTabela), tmLog);
    } catch (const std::exception& erro) {
        EscreverLog(destino, QString::fromUtf8("Não foi possível ler o que a Base de Dados tem agora: ") + MensagemDe(erro),
                    tmLog);
    }
}

// Runs a script in trnIRS and commits what its last segment wrote; after a
// failure, the insert's error and what the database now holds.
bool InstalarEConfirmar(const DestinoLog& destino, ScriptSQL& executar, Ligacao& ligacao, Consulta& qryGeral,
                        const ScriptAtualizacao& script, const QString& idTabela, std::optional<FalhaTurno>& falha)
{
    return ExecutarEConfirmar(executar, ligacao.TransacaoPadrao(), [&](const std::exception& erro) {
        falha = FalhaDe(MotivoFalha::Script, erro);
        EscreverErroInsercao(destino, erro);
        RegistarEstado(destino, ligacao, qryGeral, script, idTabela);
    });
}

// Clauses as one sentence that nothing was changed.
QString PartesNadaAlterado(const QStringList& partes)
{
    QString texto = EnumerarPartes(partes);
    texto[0] = texto[0].toUpper();
    return texto + QString::fromUtf8("; nada foi alterado");
}

QString LinhaNadaAlterado(const QStringList& partes)
{
    return PartesNadaAlterado(partes) + u'.';
}

// What differs in a set that is left alone, on one line with the way to
// reinstall it, which is the console's explicit choice.
QString LinhaDiferencas(const QStringList& diferencas)
{
    return PartesNadaAlterado(diferencas)
           + QString::fromUtf8(": para a reinstalar, use atualizar-irs-consola --sobrepor.");
}

// The script's statements after its first COMMIT: the legacy section.
QStringList SeccaoDoLegado(const QStringList& linhas)
{
    const qsizetype commit = linhas.indexOf(QStringLiteral("COMMIT;"));
    return commit < 0 ? QStringList() : linhas.mid(commit + 1);
}

// Completes the installation that this program left half-way: the legacy
// section, screened and committed as in the script.
bool CompletarInstalacao(const DestinoLog& destino, Ligacao& ligacao, Consulta& qryGeral,
                         const ScriptAtualizacao& script, const EstadoInstalacao& estado, const QString& idTabela,
                         std::optional<FalhaTurno>& falha)
{
    EscreverLog(destino, QString::fromUtf8("A instalação da Tabela de IRS %1 está incompleta: %2. A completar.")
                    .arg(idTabela, Faltam(DescreverEmFalta(estado, idTabela))),
                tmLog);
    ScriptSQL legado(ligacao.TransacaoPadrao());
    Triar(legado, script, SeccaoDoLegado(script.linhas));
    return InstalarEConfirmar(destino, legado, ligacao, qryGeral, script, idTabela, falha);
}

// The asked backup, taken once the checks passed and before the first
// write, while trnIRS holds the tables: another attachment's gbak still
// reads them, and no one writes them between the backup and the update.
// False, with the reason in the run log and in resultado, when it could
// not be taken: then nothing may be written.
bool CopiarAntesDeEscrever(const DestinoLog& destino, Ligacao& ligacao, const ScriptAtualizacao& script,
                           ResultadoAtualizacao& resultado)
{
    if (script.pastaCopia.isEmpty() || resultado.copia)
        return true;
    CopiaSeguranca copia(ligacao.Parametros(), ligacao.Path(), script.pastaCopia);
    if (ligacao.Parametros().tempoLimiteSegundos > 0)
        copia.PrazoSegundos = ligacao.Parametros().tempoLimiteSegundos;
    copia.Paragem = script.paragem;
    try {
        resultado.copia = copia.Tirar();
    } catch (const std::exception& erro) {
        QString motivo = MensagemDe(erro);
        if (motivo.endsWith(u'.'))
            motivo.chop(1);
        resultado.falhaCopia = motivo;
        resultado.falha = FalhaDe(MotivoFalha::CopiaFalhou, erro);
        EscreverLog(destino, motivo + QString::fromUtf8("; nada foi alterado."), tmLog);
        return false;
    }
    EscreverLog(destino,
                QString::fromUtf8("Cópia de segurança guardada em %1 (%2 MB).")
                    .arg(TextoVisivel(QDir::toNativeSeparators(resultado.copia->caminho)))
                    .arg(static_cast<double>(resultado.copia->bytes) / (1024.0 * 1024.0), 0, 'f', 1),
                tmLog);
    return true;
}

// The update itself: true when the set was written; what the checks found
// of the set, and the backup, go to resultado.
bool Atualizar(const DestinoLog& destino, Ligacao& ligacao, Consulta& qryGeral, const ScriptAtualizacao& script,
               bool sobrepor, const QString& idTabela, const QString& emailSuporte, const AoLerEntidade& aoLerEntidade,
               ResultadoAtualizacao& resultado)
{
    std::optional<EstadoInstalacao>& encontrado = resultado.estadoInicial;
    Transacao& T = ligacao.TransacaoPadrao();
    // Whatever a read or a refused check of the previous call left started
    // ends here: the next start takes the reservations.
    T.Reverter();

    // From here to the last commit the three tables are this update's. A
    // start that takes them answers the structure check too: a table that is
    // not there cannot be reserved. Only when it fails is the check asked.
    const Reserva reserva(T);
    try {
        T.Iniciar();
    } catch (const std::exception& erro) {
        InterromperSePedido(script.paragem);
        LerEntidadeAParte(ligacao, aoLerEntidade);
        if (!EstruturaSuportada(ligacao)) {
            EscreverLog(destino, TextoVisivel(ligacao.Path()) + QString::fromUtf8(" - Estrutura da base de dados não suportada.") + "\r\n\r\n"
                            + QString::fromUtf8("Contacte a Assistência Técnica da NTQ para agendar a atualização da base de dados.")
                            + "\r\n" + "\r\n" + "E-mail: " + TextoVisivel(emailSuporte),
                        tmErro);
            resultado.falha = FalhaTurno{MotivoFalha::Estrutura, {}, {}};
            return false;
        }
        if (ConflitoDeBloqueio(erro)) {
            resultado.falha = FalhaDe(MotivoFalha::Reservada, erro);
            EscreverLog(destino, TextoVisivel(ligacao.Path())
                            + QString::fromUtf8(" - Está em curso outra atualização desta Base de Dados (as tabelas de "
                                                "IRS estão reservadas por outra ligação); nada foi alterado.\r\n")
                            + LinhasLigacoes(ligacao),
                        tmLog);
            return false;
        }
        // V_IRS2 is there but a table the script writes is not: the
        // statement that needs it fails, before anything is written.
        EscreverErroInsercao(destino, erro);
        resultado.falha = FalhaDe(MotivoFalha::Estrutura, erro);
        return false;
    }

    const LeituraInicial inicio = LerInicio(qryGeral, idTabela, aoLerEntidade, script.paragem);
    if (inicio.versaoServidor)
        ligacao.DefinirVersaoServidor(inicio.versaoServidor);
    if (!inicio.moduloRegistado) {
        EscreverLog(destino, TextoVisivel(ligacao.Path()) + QString::fromUtf8(" - Modulo de Vencimentos não está registado."), tmLog);
        resultado.falha = FalhaTurno{MotivoFalha::Modulo, {}, {}};
        return false;
    }

    encontrado = EstadoInstalacao{};
    if (!inicio.existeTabelaAno && inicio.escaloesConjunto > 0) {
        // Brackets of the set without their header: writing the set would
        // list them beside its own.
        encontrado = LerEstadoInstalacao(qryGeral, idTabela, script.linhas, TextoProcedimentoV_IRS2_DO_SEL());
        EscreverLog(destino, LinhaNadaAlterado(DescreverDiferencas(*encontrado, idTabela)), tmLog);
        resultado.falha = FalhaTurno{MotivoFalha::EscaloesOrfaos, {}, {}};
        return false;
    }
    bool removeuAntiga = false;
    if (inicio.existeTabelaAno) {
        EscreverLog(destino, QStringLiteral("Tabela de IRS ") + idTabela + QString::fromUtf8(" já existe."), tmLog);
        const EstadoInstalacao estado =
            LerEstadoInstalacao(qryGeral, idTabela, script.linhas, TextoProcedimentoV_IRS2_DO_SEL());
        encontrado = estado;
        if (!sobrepor) {
            if (estado.situacao == SituacaoConjunto::Incompleto)
                return CopiarAntesDeEscrever(destino, ligacao, script, resultado)
                       && CompletarInstalacao(destino, ligacao, qryGeral, script, estado, idTabela, resultado.falha);
            // Anything else is left exactly as it is: a later version's
            // procedure, a corrected row or another tool's half-way state
            // are someone's work, and replacing them is asked for, not
            // guessed.
            if (const QStringList diferencas = DescreverDiferencas(estado, idTabela); !diferencas.isEmpty())
                EscreverLog(destino, LinhaDiferencas(diferencas), tmLog);
            if (estado.situacao != SituacaoConjunto::Completo)
                resultado.falha = FalhaTurno{MotivoFalha::Diferente, {}, {}};
            return false;
        }
        if (!CopiarAntesDeEscrever(destino, ligacao, script, resultado))
            return false;
        try {
            T.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS2 WHERE ID_TBLIRS2_IRS = ") + idTabela);
        } catch (const std::exception& erro) {
            T.Reverter();
            InterromperSePedido(script.paragem);
            EscreverLog(destino, QStringLiteral("Erro ao eliminar tabela IRS ") + idTabela + QStringLiteral(" antiga.") + "\r\n"
                            + MensagemDe(erro),
                        tmErro);
            resultado.falha = FalhaDe(MotivoFalha::Script, erro);
            // Inserting beside an old set that is still there would write
            // it twice, or fail on its key with a second box.
            return false;
        }
        // Whether the header's brackets went with it is the database's
        // key to decide; the new set beside the old brackets would list
        // both.
        if (const qint64 restantes = ContarEscaloesConjunto(qryGeral, idTabela); restantes > 0) {
            T.Reverter();
            EscreverLog(destino,
                        TextoVisivel(ligacao.Path())
                            + QString::fromUtf8(" - Apagar a Tabela de IRS %1 antiga deixaria os seus %2 escalões em "
                                                "V_IRS2_EX (a Base de Dados não os apaga com ela); nada foi alterado.")
                                  .arg(idTabela)
                                  .arg(restantes),
                        tmLog);
            resultado.falha = FalhaTurno{MotivoFalha::EscaloesOrfaos, {}, {}};
            return false;
        }
        removeuAntiga = true;
    } else if (!CopiarAntesDeEscrever(destino, ligacao, script, resultado)) {
        return false;
    }

    EscreverLog(destino, QStringLiteral("A introduzir nova Tabela de IRS ") + idTabela, tmLog);
    // The procedure first, committed on its own; then the set, screened.
    if (!RedefinirProcedimento(destino, ligacao, script, resultado.falha)) {
        // The old set's delete, if any, is undone before the database is
        // read again.
        T.Reverter();
        RegistarEstado(destino, ligacao, qryGeral, script, idTabela);
        return false;
    }
    ScriptSQL scptIRS(T);
    Triar(scptIRS, script, script.linhas);
    // The old set is gone only once the script's first COMMIT has
    // committed its delete with the new set.
    if (removeuAntiga)
        scptIRS.AposConfirmar = [&destino, &removeuAntiga, &idTabela] {
            if (std::exchange(removeuAntiga, false))
                EscreverLog(destino,
                            QStringLiteral("Tabela de IRS ") + idTabela
                                + QStringLiteral(" antiga removida com sucesso."),
                            tmLog);
        };
    return InstalarEConfirmar(destino, scptIRS, ligacao, qryGeral, script, idTabela, resultado.falha);
}

} // namespace

ResultadoAtualizacao AtualizarBaseDados(const DestinoLog& destino, Ligacao& ligacao, Consulta& qryGeral,
                                        const ScriptAtualizacao& script, bool sobrepor, const QString& idTabela,
                                        const QString& emailSuporte, const AoLerEntidade& aoLerEntidade)
{
    ResultadoAtualizacao resultado;
    const bool escrita =
        Atualizar(destino, ligacao, qryGeral, script, sobrepor, idTabela, emailSuporte, aoLerEntidade, resultado);
    const bool completa = resultado.estadoInicial && resultado.estadoInicial->situacao == SituacaoConjunto::Completo;
    if (escrita)
        resultado.desfecho = ResultadoAtualizacao::Desfecho::Atualizada;
    else if (completa && !sobrepor)
        resultado.desfecho = ResultadoAtualizacao::Desfecho::JaInstalada;
    return resultado;
}
