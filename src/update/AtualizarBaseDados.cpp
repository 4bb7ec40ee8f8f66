#include "update/AtualizarBaseDados.h"

#include "db/Consulta.h"
#include "db/CopiaSeguranca.h"
#include "db/ErroBD.h"
#include "db/Ligacao.h"
#include "db/ObterEntidade.h"
#include "db/Transacao.h"
#include "payload/Payload.h"
#include "shell/Erro.h"
#include "shell/Interrupcao.h"
#include "shell/RunLog.h"
#include "shell/TextoVisivel.h"
#include "update/ContagensVerificacao.h"
#include "update/DescricaoInstalacao.h"
#include "update/LeituraInicial.h"
#include "update/LigacoesConcorrentes.h"
#include "update/ScriptSQL.h"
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

// The insert's failure, in the error box: the procedure's redefinition
// and the script's run meet it alike.
void EscreverErroInsercao(const DestinoLog& destino, const std::exception& erro)
{
    EscreverLog(destino, QStringLiteral("Erro ao inserir nova Tabela de IRS.\r\n") + MensagemDe(erro), tmErro);
}

// After a call failed: one cancelled for the end of the program is that
// end, not the database's failure to report.
void InterromperSePedido(const PedidoInterrupcao* paragem)
{
    if (InterrupcaoPedida(paragem))
        throw Interrupcao(QString());
}

// Runs a script and commits what its last segment wrote; a failure is
// rolled back, and what falha makes of it is the answer.
template <typename Falha>
std::optional<FalhaTurno> ExecutarEConfirmar(ScriptSQL& executar, Transacao& transacao, Falha falha)
{
    try {
        executar.Execute();
        transacao.Confirmar();
        return std::nullopt;
    } catch (const std::exception& erro) {
        transacao.Reverter();
        InterromperSePedido(executar.Paragem);
        return falha(erro);
    }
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

// One database's update, on the connection already open to it: what the
// turn works with, held once, and its steps. Each step says what it found
// or why it failed in what it returns; every line goes to destino.
class TurnoAtualizacao {
public:
    TurnoAtualizacao(const DestinoLog& destino, Ligacao& ligacao, Consulta& qryGeral, const ScriptAtualizacao& script,
                     bool sobrepor, QString idTabela, QString emailSuporte, const AoLerEntidade& aoLerEntidade);
    TurnoAtualizacao(const TurnoAtualizacao&) = delete;
    TurnoAtualizacao& operator=(const TurnoAtualizacao&) = delete;

    // The checks, the asked backup, then what they found may be written;
    // "already installed" decided from what they found.
    ResultadoAtualizacao Executar();

private:
    // How the checks found the set may be written.
    enum class Escrita {
        Instalar,   // absent: the procedure, then the whole script
        Substituir, // present and overwrite asked: the old set deleted first
        Completar,  // left half-way by this program: its legacy section alone
    };

    // What the checks found, and whether to write.
    struct Verificacao {
        // What the database held of the set, once the checks reached it.
        std::optional<EstadoInstalacao> estado;
        std::optional<Escrita> escrita; // none: nothing is written
        std::optional<FalhaTurno> falha;
    };

    // The asked backup: taken, or why it could not be.
    struct CopiaAntesDeEscrever {
        std::optional<CopiaGuardada> copia;
        std::optional<QString> motivo;
        std::optional<FalhaTurno> falha;
    };

    // The steps; an empty failure is a step that succeeded.
    ResultadoAtualizacao Atualizar();
    std::optional<FalhaTurno> Iniciar();
    Verificacao Verificar();
    CopiaAntesDeEscrever Copiar();
    std::optional<FalhaTurno> Escrever(Escrita escrita, const EstadoInstalacao& estado);
    std::optional<FalhaTurno> CompletarInstalacao(const EstadoInstalacao& estado);
    std::optional<FalhaTurno> ApagarConjuntoAntigo();
    std::optional<FalhaTurno> EscreverConjunto(bool removeuAntiga);
    std::optional<FalhaTurno> RedefinirProcedimento();
    std::optional<FalhaTurno> InstalarEConfirmar(ScriptSQL& executar);
    void RegistarEstado();

    EstadoInstalacao LerEstado();
    void Triar(ScriptSQL& executar, const QStringList& linhas) const;
    QString Caminho() const;

    const DestinoLog& destino_;
    Ligacao& ligacao_;
    Transacao& trnIRS_;
    Consulta& qryGeral_;
    const ScriptAtualizacao& script_;
    const QString textoProcedimento_;
    const bool sobrepor_;
    const QString idTabela_;
    const QString emailSuporte_;
    const AoLerEntidade& aoLerEntidade_;
};

TurnoAtualizacao::TurnoAtualizacao(const DestinoLog& destino, Ligacao& ligacao, Consulta& qryGeral,
                                   const ScriptAtualizacao& script, bool sobrepor, QString idTabela,
                                   QString emailSuporte, const AoLerEntidade& aoLerEntidade)
    : destino_(destino),
      ligacao_(ligacao),
      trnIRS_(ligacao.TransacaoPadrao()),
      qryGeral_(qryGeral),
      script_(script),
      textoProcedimento_(TextoProcedimentoV_IRS2_DO_SEL()),
      sobrepor_(sobrepor),
      idTabela_(std::move(idTabela)),
      emailSuporte_(std::move(emailSuporte)),
      aoLerEntidade_(aoLerEntidade)
{
}

ResultadoAtualizacao TurnoAtualizacao::Executar()
{
    ResultadoAtualizacao resultado = Atualizar();
    const bool completa = resultado.estadoInicial && resultado.estadoInicial->situacao == SituacaoConjunto::Completo;
    if (!resultado.Atualizada() && completa && !sobrepor_)
        resultado.desfecho = ResultadoAtualizacao::Desfecho::JaInstalada;
    return resultado;
}

// The update itself: written, or failed with what the checks found of the
// set and the backup.
ResultadoAtualizacao TurnoAtualizacao::Atualizar()
{
    ResultadoAtualizacao resultado;
    // Whatever a read or a refused check of the previous call left started
    // ends here: the next start takes the reservations.
    trnIRS_.Reverter();
    // From here to the last commit the three tables are this update's.
    const Reserva reserva(trnIRS_);
    resultado.falha = Iniciar();
    if (resultado.falha)
        return resultado;

    const Verificacao verificacao = Verificar();
    resultado.estadoInicial = verificacao.estado;
    resultado.falha = verificacao.falha;
    if (!verificacao.escrita)
        return resultado;

    CopiaAntesDeEscrever copia = Copiar();
    resultado.copia = std::move(copia.copia);
    resultado.falhaCopia = std::move(copia.motivo);
    resultado.falha = std::move(copia.falha);
    if (resultado.falha)
        return resultado;

    resultado.falha = Escrever(*verificacao.escrita, *verificacao.estado);
    if (!resultado.falha)
        resultado.desfecho = ResultadoAtualizacao::Desfecho::Atualizada;
    return resultado;
}

// A start that takes the reservations answers the structure check too: a
// table that is not there cannot be reserved. Only when it fails is the
// check asked.
std::optional<FalhaTurno> TurnoAtualizacao::Iniciar()
{
    try {
        trnIRS_.Iniciar();
        return std::nullopt;
    } catch (const std::exception& erro) {
        InterromperSePedido(script_.paragem);
        LerEntidadeAParte(ligacao_, aoLerEntidade_);
        if (!EstruturaSuportada(ligacao_)) {
            EscreverLog(destino_,
                        Caminho() + QString::fromUtf8(" - Estrutura da base de dados não suportada.") + "\r\n\r\n"
                            + QString::fromUtf8(
                                "Contacte a Assistência Técnica da NTQ para agendar a atualização da base de dados.")
                            + "\r\n" + "\r\n" + "E-mail: " + TextoVisivel(emailSuporte_),
                        tmErro);
            return FalhaTurno{MotivoFalha::Estrutura, {}, {}};
        }
        if (ConflitoDeBloqueio(erro)) {
            EscreverLog(destino_,
                        Caminho()
                            + QString::fromUtf8(" - Está em curso outra atualização desta Base de Dados (as tabelas de "
                                                "IRS estão reservadas por outra ligação); nada foi alterado.\r\n")
                            + LinhasLigacoes(ligacao_),
                        tmLog);
            return FalhaDe(MotivoFalha::Reservada, erro);
        }
        // V_IRS2 is there but a table the script writes is not: the
        // statement that needs it fails, before anything is written.
        EscreverErroInsercao(destino_, erro);
        return FalhaDe(MotivoFalha::Estrutura, erro);
    }
}

// The checks, with the tables reserved: what the database holds of the set,
// and whether and how it may be written.
TurnoAtualizacao::Verificacao TurnoAtualizacao::Verificar()
{
    const LeituraInicial inicio = LerInicio(qryGeral_, idTabela_, aoLerEntidade_, script_.paragem);
    if (inicio.versaoServidor)
        ligacao_.DefinirVersaoServidor(inicio.versaoServidor);
    if (!inicio.moduloRegistado) {
        EscreverLog(destino_, Caminho() + QString::fromUtf8(" - Modulo de Vencimentos não está registado."), tmLog);
        return {std::nullopt, std::nullopt, FalhaTurno{MotivoFalha::Modulo, {}, {}}};
    }
    if (!inicio.existeTabelaAno && inicio.escaloesConjunto > 0) {
        // Brackets of the set without their header: writing the set would
        // list them beside its own.
        const EstadoInstalacao estado = LerEstado();
        EscreverLog(destino_, LinhaNadaAlterado(DescreverDiferencas(estado, idTabela_)), tmLog);
        return {estado, std::nullopt, FalhaTurno{MotivoFalha::EscaloesOrfaos, {}, {}}};
    }
    if (!inicio.existeTabelaAno)
        return {EstadoInstalacao{}, Escrita::Instalar, std::nullopt};

    EscreverLog(destino_, QStringLiteral("Tabela de IRS ") + idTabela_ + QString::fromUtf8(" já existe."), tmLog);
    const EstadoInstalacao estado = LerEstado();
    if (sobrepor_)
        return {estado, Escrita::Substituir, std::nullopt};
    if (estado.situacao == SituacaoConjunto::Incompleto)
        return {estado, Escrita::Completar, std::nullopt};
    // Anything else is left exactly as it is: a later version's procedure,
    // a corrected row or another tool's half-way state are someone's work,
    // and replacing them is asked for, not guessed.
    if (const QStringList diferencas = DescreverDiferencas(estado, idTabela_); !diferencas.isEmpty())
        EscreverLog(destino_, LinhaDiferencas(diferencas), tmLog);
    if (estado.situacao == SituacaoConjunto::Completo)
        return {estado, std::nullopt, std::nullopt};
    return {estado, std::nullopt, FalhaTurno{MotivoFalha::Diferente, {}, {}}};
}

// The asked backup, taken once the checks passed and before the first
// write, while trnIRS holds the tables: another attachment's gbak still
// reads them, and no one writes them between the backup and the update.
// When it could not be taken, the reason is in the run log and nothing may
// be written.
TurnoAtualizacao::CopiaAntesDeEscrever TurnoAtualizacao::Copiar()
{
    if (script_.pastaCopia.isEmpty())
        return {};
    CopiaSeguranca copiaSeguranca(ligacao_.Parametros(), ligacao_.Path(), script_.pastaCopia);
    if (ligacao_.Parametros().tempoLimiteSegundos > 0)
        copiaSeguranca.PrazoSegundos = ligacao_.Parametros().tempoLimiteSegundos;
    copiaSeguranca.Paragem = script_.paragem;
    CopiaGuardada guardada;
    try {
        guardada = copiaSeguranca.Tirar();
    } catch (const std::exception& erro) {
        QString motivo = MensagemDe(erro);
        if (motivo.endsWith(u'.'))
            motivo.chop(1);
        EscreverLog(destino_, motivo + QString::fromUtf8("; nada foi alterado."), tmLog);
        return {std::nullopt, motivo, FalhaDe(MotivoFalha::CopiaFalhou, erro)};
    }
    EscreverLog(destino_,
                QString::fromUtf8("Cópia de segurança guardada em %1 (%2 MB).")
                    .arg(TextoVisivel(QDir::toNativeSeparators(guardada.caminho)))
                    .arg(static_cast<double>(guardada.bytes) / (1024.0 * 1024.0), 0, 'f', 1),
                tmLog);
    return {std::move(guardada), std::nullopt, std::nullopt};
}

std::optional<FalhaTurno> TurnoAtualizacao::Escrever(Escrita escrita, const EstadoInstalacao& estado)
{
    if (escrita == Escrita::Completar)
        return CompletarInstalacao(estado);
    if (escrita == Escrita::Substituir) {
        if (std::optional<FalhaTurno> falha = ApagarConjuntoAntigo())
            return falha;
        return EscreverConjunto(true);
    }
    return EscreverConjunto(false);
}

// Completes the installation that this program left half-way: the legacy
// section, screened and committed as in the script.
std::optional<FalhaTurno> TurnoAtualizacao::CompletarInstalacao(const EstadoInstalacao& estado)
{
    EscreverLog(destino_,
                QString::fromUtf8("A instalação da Tabela de IRS %1 está incompleta: %2. A completar.")
                    .arg(idTabela_, Faltam(DescreverEmFalta(estado, idTabela_))),
                tmLog);
    ScriptSQL legado(trnIRS_);
    Triar(legado, SeccaoDoLegado(script_.linhas));
    return InstalarEConfirmar(legado);
}

// The old set's delete, uncommitted until the new set's first COMMIT.
std::optional<FalhaTurno> TurnoAtualizacao::ApagarConjuntoAntigo()
{
    try {
        trnIRS_.ExecutarImediato(QStringLiteral("DELETE FROM V_IRS2 WHERE ID_TBLIRS2_IRS = ") + idTabela_);
    } catch (const std::exception& erro) {
        trnIRS_.Reverter();
        InterromperSePedido(script_.paragem);
        EscreverLog(destino_,
                    QStringLiteral("Erro ao eliminar tabela IRS ") + idTabela_ + QStringLiteral(" antiga.") + "\r\n"
                        + MensagemDe(erro),
                    tmErro);
        // Inserting beside an old set that is still there would write it
        // twice, or fail on its key with a second box.
        return FalhaDe(MotivoFalha::Script, erro);
    }
    // Whether the header's brackets went with it is the database's key to
    // decide; the new set beside the old brackets would list both.
    if (const qint64 restantes = ContarEscaloesConjunto(qryGeral_, idTabela_); restantes > 0) {
        trnIRS_.Reverter();
        EscreverLog(destino_,
                    Caminho()
                        + QString::fromUtf8(" - Apagar a Tabela de IRS %1 antiga deixaria os seus %2 escalões em "
                                            "V_IRS2_EX (a Base de Dados não os apaga com ela); nada foi alterado.")
                              .arg(idTabela_)
                              .arg(restantes),
                    tmLog);
        return FalhaTurno{MotivoFalha::EscaloesOrfaos, {}, {}};
    }
    return std::nullopt;
}

// The procedure first, committed on its own; then the set, screened.
std::optional<FalhaTurno> TurnoAtualizacao::EscreverConjunto(bool removeuAntiga)
{
    EscreverLog(destino_, QStringLiteral("A introduzir nova Tabela de IRS ") + idTabela_, tmLog);
    if (std::optional<FalhaTurno> falha = RedefinirProcedimento()) {
        // The old set's delete, if any, is undone before the database is
        // read again.
        trnIRS_.Reverter();
        RegistarEstado();
        return falha;
    }
    ScriptSQL scptIRS(trnIRS_);
    Triar(scptIRS, script_.linhas);
    // The old set is gone only once the script's first COMMIT has
    // committed its delete with the new set.
    if (removeuAntiga)
        scptIRS.AposConfirmar = [this, &removeuAntiga] {
            if (std::exchange(removeuAntiga, false))
                EscreverLog(destino_,
                            QStringLiteral("Tabela de IRS ") + idTabela_
                                + QStringLiteral(" antiga removida com sucesso."),
                            tmLog);
        };
    return InstalarEConfirmar(scptIRS);
}

// Redefines v_irs2_do_sel in a transaction of its own, committed before
// the set is written: only the commit answers whether another attachment
// holds the procedure, and when it does nothing has changed. When it could
// not, the reason is in the run log and the insert's failure in the error
// box.
std::optional<FalhaTurno> TurnoAtualizacao::RedefinirProcedimento()
{
    OpcoesTransacao opcoes;
    opcoes.esperaSegundos = kEsperaProcedimentoSegundos;
    Transacao propria(ligacao_, opcoes);
    ScriptSQL scptV_IRS2_DO_SEL(propria);
    scptV_IRS2_DO_SEL.SQL() = textoProcedimento_.split(QStringLiteral("\r\n"));
    scptV_IRS2_DO_SEL.EntreInstrucoes = script_.entreInstrucoes;
    scptV_IRS2_DO_SEL.Paragem = script_.paragem;
    return ExecutarEConfirmar(scptV_IRS2_DO_SEL, propria, [this](const std::exception& erro) {
        const bool preso = ProcedimentoPreso(erro);
        if (preso)
            EscreverLog(destino_,
                        Caminho()
                            + QString::fromUtf8(" - O procedimento V_IRS2_DO_SEL está em uso por outra ligação a esta "
                                                "Base de Dados; nada foi alterado. Feche o Tarvo nos outros postos e "
                                                "aplique de novo.\r\n")
                            + LinhasLigacoes(ligacao_),
                        tmLog);
        EscreverErroInsercao(destino_, erro);
        return FalhaDe(preso ? MotivoFalha::ProcedimentoEmUso : MotivoFalha::Script, erro);
    });
}

// Runs a script in trnIRS and commits what its last segment wrote; after a
// failure, the insert's error and what the database now holds.
std::optional<FalhaTurno> TurnoAtualizacao::InstalarEConfirmar(ScriptSQL& executar)
{
    return ExecutarEConfirmar(executar, trnIRS_, [this](const std::exception& erro) {
        EscreverErroInsercao(destino_, erro);
        RegistarEstado();
        return FalhaDe(MotivoFalha::Script, erro);
    });
}

// After a failure, once what failed is rolled back: what the database now
// holds, part by part, as read again in a transaction ended at once.
void TurnoAtualizacao::RegistarEstado()
{
    try {
        const EstadoInstalacao estado =
            LerEstadoInstalacao(qryGeral_, idTabela_, script_.linhas, textoProcedimento_, PartesLidas::Todas);
        trnIRS_.Reverter();
        EscreverLog(destino_, DescreverEstado(estado, idTabela_), tmLog);
    } catch (const std::exception& erro) {
        EscreverLog(destino_,
                    QString::fromUtf8("Não foi possível ler o que a Base de Dados tem agora: ") + MensagemDe(erro),
                    tmLog);
    }
}

EstadoInstalacao TurnoAtualizacao::LerEstado()
{
    return LerEstadoInstalacao(qryGeral_, idTabela_, script_.linhas, textoProcedimento_);
}

// A runner of the withholding-tables script's lines, each statement
// screened before it runs.
void TurnoAtualizacao::Triar(ScriptSQL& executar, const QStringList& linhas) const
{
    executar.SQL() = linhas;
    executar.OnStatement = scptIRSStatement;
    executar.EntreInstrucoes = script_.entreInstrucoes;
    executar.EmBlocos = script_.emBlocos;
    executar.Paragem = script_.paragem;
}

QString TurnoAtualizacao::Caminho() const
{
    return TextoVisivel(ligacao_.Path());
}

} // namespace

ResultadoAtualizacao AtualizarBaseDados(const DestinoLog& destino, Ligacao& ligacao, Consulta& qryGeral,
                                        const ScriptAtualizacao& script, bool sobrepor, const QString& idTabela,
                                        const QString& emailSuporte, const AoLerEntidade& aoLerEntidade)
{
    return TurnoAtualizacao(destino, ligacao, qryGeral, script, sobrepor, idTabela, emailSuporte, aoLerEntidade)
        .Executar();
}
