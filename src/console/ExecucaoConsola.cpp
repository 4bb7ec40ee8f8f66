#include "console/VerificacaoCopia.h"
#include "console/ExecucaoConsola.h"

#include "db/ClienteFirebird.h"
#include "console/ConfirmacaoConsola.h"
#include "console/DestinoRelatorio.h"
#include "platform/Consola.h"
#include "platform/SaidaImediata.h"
#include "payload/Conjunto.h"
#include "db/Consulta.h"
#include "settings/Definicoes.h"
#include "settings/DefinicoesFerramenta.h"
#include "shell/Erro.h"
#include "update/ExecucaoAtualizacao.h"
#include "update/ExecucaoVerificacao.h"
#include "update/MotorAtualizacao.h"
#include "console/EstadoInicialConsola.h"
#include "console/FioExecucao.h"
#include "db/IB_Session_FB21.h"
#include "db/LigarBaseDados.h"
#include "db/Ligacao.h"
#include "db/NomeCliente.h"
#include "console/ObservadorConsola.h"
#include "console/OpcoesConsola.h"
#include "db/PrazoChamada.h"
#include "db/PrazoFim.h"
#include "console/PostosParalelos.h"
#include "console/ProgressoConsola.h"
#include "settings/Registo.h"
#include "console/RelatorioConsola.h"
#include "console/ConteudoRelatorio.h"
#include "console/SaidaConsola.h"
#include "settings/PastaRegistos.h"
#include "console/SaidaExclusiva.h"
#include "console/VerificacaoConsola.h"
#include "console/RelatorioRepetir.h"
#include "console/VersaoConsola.h"
#include "platform/SinaisTermino.h"
#include "shell/TextoVisivel.h"
#include "update/VerificacaoBaseDados.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// With a client older than 2.5 a call in progress can't be cancelled, and
// the client is not made for calls from several threads at once. Nothing
// when the client can't be loaded: each database's turn tells why, one at a
// time, since loading it is no work for several threads.
std::optional<bool> ClienteParaParalelo(const QString& bibliotecaCliente)
{
    try {
        return CarregarClienteFirebird(bibliotecaCliente).fb_cancel_operation != nullptr;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The client that can't be loaded, once before any database, with what to
// install.
QString TextoClienteNaoCarregado(const QString& razao)
{
#ifdef _WIN32
    // ERROR_BAD_EXE_FORMAT: a 64-bit FBClient.DLL found first.
    const QString bits = razao.endsWith(QStringLiteral(" 193"))
                             ? QString::fromUtf8(" (o FBClient.DLL encontrado não é de 32 bits)")
                             : QString();
    return razao + bits
           + QString::fromUtf8(". Nenhuma base de dados foi tocada. Instale o cliente Firebird de 32 bits (o "
                               "instalador do Firebird para Windows de 32 bits, opção \"Client\", ou copie o seu "
                               "fbclient.dll de 32 bits para a pasta do programa com o nome FBClient.DLL).");
#else
    return razao
           + QString::fromUtf8(". Nenhuma base de dados foi tocada. Instale o cliente do Firebird, versão 2.1 ou "
                               "superior (libfbclient.so.2).");
#endif
}

// What the pre-flight says when the end of the program cut the connection
// to a database whose server did not answer.
QString TextoVerificacaoSemResposta(const QString& caminho)
{
    return QString::fromUtf8("Verificação interrompida: o servidor da Base de Dados [%1] não respondeu e a ligação foi "
                             "cortada.")
        .arg(caminho);
}

// The overwrite's counts, from the pre-flight of the list as the run will
// meet it.
class SeguirContagemSobreposicao : public ObservadorVerificacao {
public:
    SeguirContagemSobreposicao(ContagemSobreposicao& contagem, std::function<void()> entreBases)
        : contagem_(contagem), entreBases_(std::move(entreBases))
    {
    }

    void EntreBases() override { entreBases_(); }
    void InterrompidaAntes(qsizetype) override {}
    void InicioBaseDados(qsizetype, const QString&) override {}
    void BaseVerificada(qsizetype, const VerificacaoTurno& turno) override
    {
        // One that cannot be read now tells its error in its turn.
        if (!turno.verificacao) {
            ++contagem_.ilegiveis;
            return;
        }
        contagem_.reinstaladas += turno.verificacao->Atualizaria(true);
        contagem_.completas += turno.verificacao->Atualizaria(true) && turno.verificacao->JaInstalada();
    }
    void InterrompidaEm(qsizetype) override {}
    void FimBaseDados(qsizetype, const VerificacaoTurno&) override {}

private:
    ContagemSobreposicao& contagem_;
    std::function<void()> entreBases_;
};

// A database counts as done when it ends with the set complete: written
// now, or found so.
int CodigoDosResultados(const QList<RegistoBase>& bases, ResultadoBase sucesso)
{
    qsizetype sucessos = 0;
    for (const RegistoBase& base : bases)
        sucessos += base.resultado == sucesso || base.resultado == ResultadoBase::JaInstalada;
    if (sucessos == bases.size())
        return kSaidaTodas;
    return sucessos > 0 ? kSaidaParcial : kSaidaNenhuma;
}

class Consola {
public:
    Consola(const OpcoesConsola& opcoes, int descritorSinais)
        : opcoes_(opcoes), descritorSinais_(descritorSinais), confirmacao_(opcoes.sim, descritorSinais)
    {
        registo_.verificar = opcoes.verificar;
        registo_.sobrepor = opcoes.sobrepor;
        caixas_.confirmar = [this](const QString& pergunta) {
            return confirmacao_.Confirmar(pergunta + std::exchange(contagemSobreposicao_, QString()));
        };
        registo_.conjunto = IdentificadorConjunto();
        registo_.origensProduto = OrigensDefinicoesProduto();
        registo_.definicoesFerramenta = DefinicoesFerramentaLidas();
        registo_.inicio = QDateTime::currentDateTimeUtc();
    }
    Consola(const Consola&) = delete;
    Consola& operator=(const Consola&) = delete;

    int Executar()
    {
        // The pre-flight and the run check the same things first, in the
        // same order, so that the pre-flight's verdict is the run's.
        std::exception_ptr falhaPreparacao;
        try {
            Preparar();
        } catch (const std::exception&) {
            falhaPreparacao = std::current_exception();
        }
        // Where the report goes is known once the listed databases are:
        // nothing was touched yet, and nothing is written where it can't go.
        if (!opcoes_.relatorio.isEmpty()) {
            try {
                relatorio_ = std::make_unique<DestinoRelatorio>(opcoes_.relatorio, listadas_);
            } catch (const std::exception& erro) {
                caixas_.MostrarErro(MensagemDe(erro));
                return PerdaConsola() ? kSaidaRegistoPerdido : kSaidaNenhuma;
            }
        }
        try {
            if (falhaPreparacao)
                std::rethrow_exception(falhaPreparacao);
            registo_.codigoSaida = Trabalhar();
        } catch (const std::exception& erro) {
            // What the window shows in an error box before or outside the
            // databases' turns: the settings, the client, the script.
            caixas_.MostrarErro(MensagemDe(erro));
            registo_.erro = MensagemDe(erro);
            registo_.codigoSaida = kSaidaNenhuma;
        }
        Concluir();
        return registo_.codigoSaida;
    }

private:
    // A record that is not whole says so in the status: a log that lost
    // lines (the report has them), a report that could not be written (the
    // log has what it would have said).
    void Concluir()
    {
        registo_.fim = QDateTime::currentDateTimeUtc();
        GuardarNaPastaRegistos(definicoes_, saida_.mostradas, linhas_);
        if (const auto perda = PerdaConsola()) {
            registo_.saidaPerdida = TextoPerda(*perda);
            registo_.codigoSaida = kSaidaRegistoPerdido;
            if (perda->descritor == 1)
                EscreverErro(QString::fromUtf8("AVISO: O registo não chegou inteiro à %1.").arg(registo_.saidaPerdida));
        }
        if (relatorio_) {
            try {
                relatorio_->Escrever(ConteudoRelatorio(relatorio_->Caminho(), registo_));
            } catch (const std::exception& erro) {
                caixas_.MostrarErro(MensagemDe(erro));
                registo_.codigoSaida = kSaidaSemRelatorio;
            }
        }
    }

    static QString TextoPerda(const PerdaSaida& perda)
    {
        return QString::fromUtf8("%1 (%2)").arg(perda.descritor == 1 ? QString::fromUtf8("saída padrão")
                                                                     : QString::fromUtf8("saída de erro"),
                                                QString::fromLocal8Bit(perda.motivo));
    }

    // What the run refuses before any database, and the pre-flight with it.
    void Preparar()
    {
        // The pre-flight asks nothing, but the run it foretells would stop
        // here.
        if (opcoes_.sobrepor && !opcoes_.sim && !ConfirmacaoConsola::PodePerguntar())
            throw Erro(QStringLiteral("Sem um terminal para confirmar, --sobrepor precisa também de --sim; nada foi "
                                      "alterado."));
        VerificarCliente();
        caminhos_ = Escolhidas();
        paralelo_ = Paralelo();
    }

    int Trabalhar()
    {
        if (caminhos_.isEmpty()) {
            EscreverLog(linhas_, QString::fromUtf8("Todas as Bases de Dados do relatório %1 ficaram com a tabela de "
                                                   "IRS completa: nada a repetir.")
                                     .arg(TextoVisivel(opcoes_.repetir)));
            return kSaidaTodas;
        }
        if (!opcoes_.verificar)
            return Atualizar(caminhos_);
        int codigo = kSaidaNenhuma;
        ExecutarNumFio([&] { codigo = Verificar(caminhos_); }, [this] { EmEspera(); });
        return codigo;
    }

    void VerificarCliente()
    {
        const QString cliente = NomeClienteFirebird();
        if (const auto mensagem = MensagemVersaoCliente(cliente))
            throw Erro(*mensagem);
        // Loaded here, once: a client that can't be is one message, not one
        // per database.
        try {
            CarregarClienteFirebird(cliente);
        } catch (const std::exception& erro) {
            throw Erro(TextoClienteNaoCarregado(MensagemDe(erro)));
        }
        IBConn_.Parametros().bibliotecaCliente = cliente;
        const ClienteEncontrado encontrado = ClienteCarregado(cliente);
        registo_.cliente = encontrado.caminho;
        registo_.versaoCliente = encontrado.versao;
    }

    // The settings as the window reads them; the databases the options choose.
    QStringList Escolhidas()
    {
        const std::unique_ptr<Registo> registo = AbrirRegistry(linhas_);
        const QStringList bases = LerBasesDados(*registo);
        listadas_ = bases;
        ConfigurarLigacao(IBConn_.Parametros(), *registo, definicoes_, linhas_);
        emailSuporte_ = EmailSuporte(definicoes_);
        pastaCopia_ = opcoes_.copiaSeguranca.isEmpty() ? PastaCopiaSeguranca(definicoes_) : opcoes_.copiaSeguranca;
        if (bases.isEmpty())
            throw Erro(QStringLiteral("Nenhuma base de dados está listada nas definições."));
        if (!opcoes_.repetir.isEmpty())
            return Repetidas(bases);
        if (opcoes_.todas)
            return bases;
        if (!bases.contains(opcoes_.base))
            throw Erro(QStringLiteral("A base de dados %1 não está listada nas definições.").arg(TextoVisivel(opcoes_.base)));
        return {opcoes_.base};
    }

    // The report's databases that did not end complete, with today's
    // settings: each must still be listed.
    QStringList Repetidas(const QStringList& listadas) const
    {
        const QStringList bases = BasesARepetir(opcoes_.repetir, IdentificadorConjunto());
        for (const QString& base : bases)
            if (!listadas.contains(base))
                throw Erro(QString::fromUtf8("A base de dados %1 do relatório %2 já não está listada nas definições.")
                               .arg(TextoVisivel(base), TextoVisivel(opcoes_.repetir)));
        return bases;
    }

    // --paralelo, else the tool's settings, else one at a time.
    int Paralelo() const
    {
        if (opcoes_.paralelo)
            return *opcoes_.paralelo;
        const QString valor = definicoes_.Valor(QStringLiteral("Consola/Paralelo"));
        if (valor.isEmpty())
            return 1;
        if (const auto paralelo = LerParalelo(valor.trimmed()))
            return *paralelo;
        throw Erro(QString::fromUtf8("O valor Paralelo da secção [Consola] de atualizar-irs.ini tem de ser um número de 1 a %1.")
                       .arg(kParaleloMaximo));
    }

    int Atualizar(const QStringList& caminhos)
    {
        int paralelo = static_cast<int>(std::min<qsizetype>(paralelo_, caminhos.size()));
        if (paralelo > 1) {
            const std::optional<bool> cliente = ClienteParaParalelo(IBConn_.Parametros().bibliotecaCliente);
            if (cliente == false)
                EscreverLog(linhas_,
                            QString::fromUtf8("O cliente do Firebird é anterior à versão 2.5: as Bases de Dados são "
                                              "atualizadas uma de cada vez."));
            if (cliente != true)
                paralelo = 1;
        }
        registo_.paralelo = paralelo;
        ObservadorConsola observador(caminhos, IdentificadorConjunto(), registo_, saida_, ETerminal(2),
                                     [this] { PassarPonto(); });
        observador_ = &observador;
        const PedidoAtualizacao pedido{caminhos, opcoes_.sobrepor, IdentificadorConjunto(), pastaCopia_};
        try {
            SondarSinais();
            if (pedido.sobrepor && !opcoes_.sim)
                ContarParaSobreposicao(caminhos);
            if (pedido.sobrepor && !ConfirmarSobreposicao(caixas_))
                NaoConfirmada();
            AtualizarNumFio(pedido, paralelo, observador);
        } catch (const Interrupcao& interrupcao) {
            observador_ = nullptr;
            observador.RegistarInterrupcao();
            Interrompida(interrupcao.mensagem());
            return kSaidaInterrompida;
        }
        observador_ = nullptr;
        return CodigoDosResultados(registo_.bases, ResultadoBase::Atualizada);
    }

    // Before the overwrite's question: how many databases will have the set
    // removed and installed again, and how many of them hold it complete
    // today, read by the pre-flight's read-only checks.
    void ContarParaSobreposicao(const QStringList& caminhos)
    {
        const QStringList linhasScript = LinhasDoScriptSQL();
        ContagemSobreposicao contagem;
        SeguirContagemSobreposicao observador(contagem, [this] { PassarPonto(); });
        ExecutarNumFio(
            [&] {
                ExecutarVerificacao(caminhos, true, IdentificadorConjunto(), linhasScript, IBConn_, interrupcao_,
                                    observador);
            },
            [this] { EmEspera(); });
        SondarSinais();
        if (interrupcao_.Pedida())
            throw Interrupcao(QString::fromUtf8("Interrompida antes da pergunta de sobreposição; nada foi alterado."));
        contagemSobreposicao_ = TextoContagemSobreposicao(contagem, IdentificadorConjunto());
    }

    // The run on a worker of its own, and with several databases at once on
    // as many more, which alone write the output and the record until it
    // ends; the program's thread follows their calls.
    void AtualizarNumFio(const PedidoAtualizacao& pedido, int paralelo, ObservadorAtualizacao& observador)
    {
        DestinoExclusivo geral(mutexSaida_, {linhas_, caixas_});
        DestinoExclusivo blocos(mutexSaida_, {saida_, caixas_});
        ObservadorExclusivo observadorFio(mutexSaida_, observador);
        const MeiosMotor meios{emailSuporte_, interrupcao_, {geral, geral}, {blocos, blocos}, observadorFio};
        if (paralelo == 1) {
            Consulta qryGeral(IBConn_, IBConn_.TransacaoPadrao());
            MotorAtualizacao motor(pedido, {PostoAtualizacao{IBConn_, qryGeral}}, meios);
            motor_ = &motor;
            const auto fim = qScopeGuard([this] { motor_ = nullptr; });
            ExecutarNumFio([&motor] { motor.Executar(); }, [this] { EmEspera(); });
            return;
        }
        PostosParalelos postos(paralelo, IBConn_.Parametros(), [this](const QString& mensagem) {
            DesistirDoMotor();
            Terminar(mensagem);
        });
        MotorAtualizacao motor(pedido, postos.Postos(), meios);
        motor_ = &motor;
        const auto fim = qScopeGuard([this] { motor_ = nullptr; });
        ExecutarNumFio([&motor] { motor.Executar(); },
                       [&] { postos.EmEspera(motor, interrupcao_, [this] { SondarSinais(); }); });
    }

    // Before the program ends around a call of the run's: what the run did
    // reaches the record. Before the output's lock, which the run's workers
    // take after theirs.
    void DesistirDoMotor()
    {
        if (motor_ != nullptr)
            motor_->Desistir();
    }

    // The overwrite was not confirmed: the run ended before any database.
    void NaoConfirmada()
    {
        SondarSinais();
        const QString mensagem =
            QString::fromUtf8("A sobreposição das tabelas de IRS não foi confirmada; nada foi alterado.");
        if (!interrupcao_.Pedida())
            throw Erro(mensagem);
        EscreverLog(linhas_, mensagem);
        throw Interrupcao(mensagem);
    }

    // The signals that came since the last look, as the request to stop that
    // the run checks between two statements and two databases. True when
    // the first one came now. From the run's worker and the program's thread.
    bool SondarSinais()
    {
        if (descritorSinais_ < 0)
            return false;
        const std::lock_guard trinco(mutexSinais_);
        const bool antes = sinal_ != 0;
        while (const int sinal = LerSinalTermino(descritorSinais_)) {
            if (sinal_ == 0)
                sinal_ = sinal;
            interrupcao_.Pedir();
        }
        return !antes && sinal_ != 0;
    }

    // Where the run itself looks for signals, between two statements and
    // two databases.
    void PassarPonto()
    {
        ++pontos_;
        SondarSinais();
    }

    // On the program's thread, every 50 ms while the run's worker works. A
    // run that has passed none of its own looks since the last time waits
    // on a call of the client: a signal cancels that call at once, and the
    // deadline cuts the connection or gives the call up. One that goes on
    // reads the signal itself at its next look, and stops there.
    void EmEspera()
    {
        prazoChamada_.EmEspera();
        const unsigned pontos = pontos_;
        if (std::exchange(pontosVistos_, pontos) != pontos)
            return;
        if (SondarSinais())
            IBConn_.CancelarOperacao();
        if (interrupcao_.Pedida())
            prazo_.Pedir();
        prazo_.EmEspera();
    }

    // The server has not answered the cancel nor noticed the cut: the call
    // never returns, and the program ends around it, saying so as an
    // interrupted run does. The database's turn failed; the rest were not
    // reached. The connection goes with the process.
    [[noreturn]] void Desistir()
    {
        DesistirDoMotor();
        // The worker's record, not its connection, says where it is: the
        // record is shared under the lock.
        const std::lock_guard saida(mutexSaida_);
        const QString caminho = registo_.bases.isEmpty() ? QString() : registo_.bases.last().caminho;
        const QString mensagem =
            opcoes_.verificar ? TextoVerificacaoSemResposta(caminho) : TextoInterrupcaoSemResposta(caminho);
        Terminar(mensagem);
    }

    // A call that its connection's cut did not end: as Desistir.
    [[noreturn]] void DesistirSemResposta()
    {
        DesistirDoMotor();
        Terminar(TextoDesistenciaSemResposta(IBConn_));
    }

    // Ends the program at once for that reason, with the record as far as
    // it got.
    [[noreturn]] void Terminar(const QString& mensagem)
    {
        // Held to the end: the worker writes nothing more.
        const std::lock_guard saida(mutexSaida_);
        EscreverLog(linhas_, mensagem);
        if (observador_ != nullptr) {
            observador_->RegistarInterrupcao();
        } else {
            if (!registo_.bases.isEmpty() && !registo_.bases.last().resultado)
                registo_.bases.last().resultado = ResultadoBase::Falharia;
            for (qsizetype i = registo_.bases.size(); i < caminhos_.size(); ++i)
                registo_.bases.append(RegistoBase(caminhos_[i], ResultadoBase::Ignorada));
        }
        Interrompida(mensagem);
        registo_.codigoSaida = kSaidaInterrompida;
        Concluir();
        SairImediatamente(registo_.codigoSaida);
    }

    // As the window does: the reason, already in the log, also on stderr.
    void Interrompida(const QString& mensagem)
    {
        const std::lock_guard trinco(mutexSinais_);
        registo_.interrompidaPor = QString::fromLatin1(NomeSinalTermino(sinal_));
        EscreverErro(mensagem);
    }

    // The pre-flight as the console follows it: each database's block in the
    // record, its line, the progress on standard error. The output is held
    // but for the database's calls, which may wait on the server.
    class SeguirVerificacao : public ObservadorVerificacao {
    public:
        SeguirVerificacao(Consola& consola, const QStringList& caminhos, std::unique_lock<MutexSaida>& saida)
            : consola_(consola), caminhos_(caminhos), saida_(saida), progresso_(caminhos.size() > 1 && ETerminal(2))
        {
        }

        void EntreBases() override { consola_.PassarPonto(); }

        void InterrompidaAntes(qsizetype indice) override
        {
            Parar(QString::fromUtf8("Verificação interrompida antes da Base de Dados [%1].")
                      .arg(TextoVisivel(caminhos_[indice])),
                  indice);
        }

        void InicioBaseDados(qsizetype indice, const QString& caminho) override
        {
            if (progresso_)
                EscreverErro(LinhaInicioTurno(indice + 1, caminhos_.size(), caminho));
            consola_.registo_.bases.append(RegistoBase(caminho));
            saida_.unlock();
        }

        void BaseVerificada(qsizetype, const VerificacaoTurno& turno) override
        {
            saida_.lock();
            const QString& idTabela = IdentificadorConjunto();
            const bool sobrepor = consola_.opcoes_.sobrepor;
            const std::optional<VerificacaoBaseDados>& verificacao = turno.verificacao;
            RegistoBase& base = consola_.registo_.bases.last();
            LinhasRegistadas linhas(consola_.saida_, base.linhas);
            EscreverLog(linhas, verificacao ? TextoVerificacao(turno.caminho, *verificacao, idTabela, sobrepor)
                                            : TextoLigacaoFalhada(turno.caminho, turno.erroLigacao));
            if (verificacao && !consola_.pastaCopia_.isEmpty()) {
                // A server that does not say: the file's own size, when it is here.
                std::optional<qint64> bytes = turno.bytes;
                if (!bytes && QFileInfo(turno.caminho).isFile())
                    bytes = QFileInfo(turno.caminho).size();
                EscreverLog(linhas, TextoCopiaPrevista(consola_.pastaCopia_, turno.caminho, bytes));
                consola_.bytesDasCopias_ += bytes.value_or(0);
            }
            base.entidade = verificacao ? verificacao->entidade : std::nullopt;
            base.versaoServidor = verificacao ? verificacao->versaoServidor : std::nullopt;
            base.servidor = turno.servidor;
            base.resultado = verificacao ? ResultadoVerificacao(*verificacao, sobrepor) : ResultadoBase::Falharia;
            base.verificacao =
                verificacao ? JsonVerificacao(*verificacao, idTabela) : JsonLigacaoFalhada(turno.erroLigacao);
            if (verificacao && verificacao->instalacao)
                base.estadoInicial = JsonEstadoInicial(*verificacao->instalacao, idTabela);
            base.duracaoMs = turno.duracaoMs;
            base.fim = QDateTime::currentDateTimeUtc();
            base.inicio = base.fim.addMSecs(-turno.duracaoMs);
        }

        void InterrompidaEm(qsizetype indice) override
        {
            const QString caminho = TextoVisivel(caminhos_[indice]);
            Parar(consola_.IBConn_.Cortada()
                      ? TextoVerificacaoSemResposta(caminho)
                      : QString::fromUtf8("Verificação interrompida na Base de Dados [%1].").arg(caminho),
                  indice + 1);
        }

        void FimBaseDados(qsizetype indice, const VerificacaoTurno&) override
        {
            const RegistoBase& base = consola_.registo_.bases.last();
            if (progresso_)
                EscreverErro(
                    LinhaFimTurno(indice + 1, caminhos_.size(), base.caminho, *base.resultado, base.duracaoMs));
        }

    private:
        // The reason in the log and on stderr; from `primeiraIgnorada` on,
        // the databases were not started.
        void Parar(const QString& mensagem, qsizetype primeiraIgnorada)
        {
            EscreverLog(consola_.linhas_, mensagem);
            consola_.Interrompida(mensagem);
            for (qsizetype i = primeiraIgnorada; i < caminhos_.size(); ++i)
                consola_.registo_.bases.append(RegistoBase(caminhos_[i], ResultadoBase::Ignorada));
        }

        Consola& consola_;
        const QStringList& caminhos_;
        std::unique_lock<MutexSaida>& saida_;
        bool progresso_;
    };

    int Verificar(const QStringList& caminhos)
    {
        std::unique_lock saida(mutexSaida_);
        SeguirVerificacao observador(*this, caminhos, saida);
        if (!ExecutarVerificacao(caminhos, opcoes_.sobrepor, IdentificadorConjunto(), LinhasDoScriptSQL(), IBConn_,
                                 interrupcao_, observador, !pastaCopia_.isEmpty()))
            return kSaidaInterrompida;
        const auto quantas = [this](ResultadoBase resultado) {
            return std::count_if(registo_.bases.cbegin(), registo_.bases.cend(),
                                 [resultado](const RegistoBase& base) { return base.resultado == resultado; });
        };
        if (!pastaCopia_.isEmpty())
            EscreverLog(linhas_, TextoPastaCopias(pastaCopia_, bytesDasCopias_));
        EscreverLog(linhas_,
                    TextoResumoVerificacao(quantas(ResultadoBase::SeriaAtualizada), quantas(ResultadoBase::JaInstalada),
                                           caminhos.size(), IdentificadorConjunto()));
        return CodigoDosResultados(registo_.bases, ResultadoBase::SeriaAtualizada);
    }

    const OpcoesConsola& opcoes_;
    int descritorSinais_;
    std::mutex mutexSinais_;
    int sinal_ = 0;
    // The run's own looks for signals, and how many the program's thread
    // saw the last time.
    std::atomic<unsigned> pontos_{0};
    unsigned pontosVistos_ = 0;
    MutexSaida mutexSaida_;
    // Asked by the first signal, for the run or the check in progress.
    PedidoInterrupcao interrupcao_;
    RegistoExecucao registo_;
    LinhasConsola saida_;
    // The lines outside every database's block.
    LinhasRegistadas linhas_{saida_, registo_.linhasGerais};
    CaixasConsola caixas_;
    ConfirmacaoConsola confirmacao_;
    const DefinicoesFerramenta definicoes_ = DefinicoesFerramenta::DaInstalacao();
    Ligacao IBConn_;
    PrazoFim prazo_{IBConn_, [this] { Desistir(); }};
    PrazoChamada prazoChamada_{IBConn_, [this] { DesistirSemResposta(); }};
    QString emailSuporte_;
    QString contagemSobreposicao_; // added to the overwrite's question
    QString pastaCopia_;
    qint64 bytesDasCopias_ = 0; // the pre-flight's databases, for the backups' folder
    QStringList caminhos_;
    QStringList listadas_; // every database of the settings, chosen or not
    int paralelo_ = 1;
    std::unique_ptr<DestinoRelatorio> relatorio_;
    ObservadorConsola* observador_ = nullptr;
    // The update run's, while it runs: the end of the program completes its
    // record.
    MotorAtualizacao* motor_ = nullptr;
};

} // namespace

int ExecutarConsola(const QStringList& argumentos, int descritorSinais)
{
    const auto opcoes = LerOpcoes(argumentos);
    if (std::holds_alternative<PedidoAjuda>(opcoes)) {
        for (const QString& linha : (TextoUso() + u'\n' + TextoOrigemDefinicoes()).chopped(1).split(u'\n'))
            EscreverSaida(linha);
        return kSaidaTodas;
    }
    if (std::holds_alternative<PedidoVersao>(opcoes)) {
        for (const QString& linha : TextoVersaoConsola(NomeClienteFirebird()).chopped(1).split(u'\n'))
            EscreverSaida(linha);
        return kSaidaTodas;
    }
    if (const auto* invalido = std::get_if<UsoInvalido>(&opcoes)) {
        EscreverErro(invalido->razao);
        for (const QString& linha : TextoUso().chopped(1).split(u'\n'))
            EscreverErro(linha);
        return kSaidaNenhuma;
    }
    Consola consola(std::get<OpcoesConsola>(opcoes), descritorSinais);
    return consola.Executar();
}
