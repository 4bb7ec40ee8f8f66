#include "ui/TfrmMain.h"

#include "ui/AcercaDe.h"
#include "ui/AjusteTexto.h"
#include "shell/AvisoTermino.h"
#include "platform/BarraTarefas.h"
#include "platform/MenuSistema.h"
#include "ui/BasesDadosSeletor.h"
#include "ui/BotaoAcao.h"
#include "ui/DestinoEmFundo.h"
#include "shell/CaixasQt.h"
#include "payload/Conjunto.h"
#include "platform/SaidaImediata.h"
#include "db/Consulta.h"
#include "shell/CursorTemporario.h"
#include "settings/Definicoes.h"
#include "shell/Erro.h"
#include "shell/ErroNaoTratado.h"
#include "ui/EstiloEditores.h"
#include "ui/EstiloFoco.h"
#include "ui/FonteJanela.h"
#include "shell/Interrupcao.h"
#include "db/LigarBaseDados.h"
#include "db/ObterEntidade.h"
#include "ui/PainelLegenda.h"
#include "ui/PainelLog.h"
#include "ui/PedidoAplicar.h"
#include "ui/ResumoInterrompido.h"
#include "relatorio/RelatorioHtml.h"
#include "shell/PedidoFim.h"
#include "settings/PastaRegistos.h"
#include "settings/Registo.h"
#include "shell/FicheiroRegisto.h"
#include "shell/RunLog.h"
#include "ui/SeletorLista.h"
#include "shell/TextoVisivel.h"
#include "db/Transacao.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <optional>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// What accessibility clients read for the two controls that have no label.
const QString kNomeLog = QStringLiteral("Registo da execução");
const QString kNomeDespacho = QStringLiteral("Despacho");

constexpr QSize kTamanhoDesenho(652, 264);
constexpr int kAltura = 0; // the control's natural height in the window font
constexpr int kSemTab = -1;
// The system menu's item of the About box.
constexpr unsigned kMenuAcercaDe = 0x0A10;

// Qt has no role for it: the Windows default of the inactive-border colour.
const QColor kCorBordaInativa(244, 247, 252);

constexpr Ancoras kET = Ancora::Esquerda | Ancora::Topo;
constexpr Ancoras kETD = Ancora::Esquerda | Ancora::Topo | Ancora::Direita;
constexpr Ancoras kETDB = Ancora::Esquerda | Ancora::Topo | Ancora::Direita | Ancora::Baixo;
constexpr Ancoras kEDB = Ancora::Esquerda | Ancora::Direita | Ancora::Baixo;
constexpr Ancoras kDB = Ancora::Direita | Ancora::Baixo;

template <typename Controlo>
Controlo* Criar(QWidget* janela, const char* nome)
{
    auto* controlo = new Controlo(janela);
    controlo->setObjectName(QString::fromLatin1(nome));
    return controlo;
}

void PintarFundo(QWidget* controlo, QPalette::ColorRole papel, const QColor& cor)
{
    QPalette paleta = controlo->palette();
    paleta.setColor(papel, cor);
    controlo->setPalette(paleta);
}

// What the window follows of a run, heard on the worker: the database in
// progress and its company go to the window's thread, queued behind the
// run's lines. The summary the window writes itself, once the run has come
// back, its commands still waiting: after the summary's box nothing of the
// run is left, as when the run worked on the window's thread, so a
// termination signal that comes after that box finds the run ended.
class ObservadorJanela : public ObservadorAtualizacao {
public:
    using Mostrar = std::function<void(const QString&)>;

    ObservadorJanela(QObject& contexto, Mostrar mostrarBase, Mostrar mostrarEntidade,
                     std::function<void(bool atualizada)> mostrarFim)
        : contexto_(contexto),
          mostrarBase_(std::move(mostrarBase)),
          mostrarEntidade_(std::move(mostrarEntidade)),
          mostrarFim_(std::move(mostrarFim))
    {
    }

    void InicioBaseDados(const QString& caminho) override { NaJanela(mostrarBase_, caminho); }
    void EntidadeLida(const QString& entidade) override { NaJanela(mostrarEntidade_, entidade); }
    void FimBaseDados(const TurnoBaseDados& turno, qint64 /*duracaoMs*/) override
    {
        turnos.push_back(turno);
        QMetaObject::invokeMethod(
            &contexto_, [mostrar = mostrarFim_, atualizada = turno.atualizada] { mostrar(atualizada); },
            Qt::QueuedConnection);
    }
    void Resumir(const DestinoLog& /*destino*/, const ResumoExecucao& contado) override { resumo = contado; }

    // Read once the run's end has come back.
    std::optional<ResumoExecucao> resumo;
    std::vector<TurnoBaseDados> turnos;

private:
    void NaJanela(const Mostrar& mostrar, const QString& texto)
    {
        QMetaObject::invokeMethod(
            &contexto_, [mostrar, texto] { mostrar(texto); }, Qt::QueuedConnection);
    }

    QObject& contexto_;
    const Mostrar mostrarBase_;
    const Mostrar mostrarEntidade_;
    const std::function<void(bool)> mostrarFim_;
};

} // namespace

class TfrmMain::ComandosEmEspera {
public:
    explicit ComandosEmEspera(TfrmMain& janela) : janela_(janela)
    {
        janela_.emLigacao_ = true;
        for (QAction* acao : {janela_.actAplicar, janela_.actFechar})
            acao->setEnabled(false);
        janela_.dxceBDAll->setEnabled(false);
        janela_.dxiedtBaseDados->setEnabled(false);
    }
    ~ComandosEmEspera()
    {
        if (FimPedido())
            std::fprintf(stderr, "%s\n",
                         QString::fromUtf8("A ligação à Base de Dados [%1] foi interrompida.")
                             .arg(janela_.IBConn.Path())
                             .toUtf8()
                             .constData());
        janela_.emLigacao_ = false;
        janela_.dxceBDAll->setEnabled(true);
        janela_.dxiedtBaseDados->setEnabled(!janela_.dxceBDAll->isChecked());
        janela_.actFechar->setEnabled(true);
        janela_.actAplicarUpdate();
        // An end asked for while it waited.
        if (FimPedido())
            QMetaObject::invokeMethod(&janela_, &QWidget::close, Qt::QueuedConnection);
    }
    ComandosEmEspera(const ComandosEmEspera&) = delete;
    ComandosEmEspera& operator=(const ComandosEmEspera&) = delete;

private:
    TfrmMain& janela_;
};

struct TfrmMain::Execucao {
    Execucao(TfrmMain& janela, QWidget* focoAntes)
        : foco(focoAntes),
          baseAntes(janela.dxiedtBaseDados->Texto()),
          entidadeAntes(janela.dbpnlEntidade->Legenda()),
          destino(janela, *janela.mLog, janela.caixas_),
          componentes{janela.IBConn, *janela.qryGeral, EmailSuporte(janela.definicoes_), interrupcao,
                      destino.Destino()},
          prazo(janela.IBConn, [&janela] { janela.Desistir(); }),
          barra(janela.winId()),
          observador(
              janela,
              [&janela](const QString& caminho) {
                  janela.registoExecucao_.InicioBaseDados(janela.mLog->NumeroLinhas());
                  janela.MostrarEmCurso(caminho, QString());
              },
              [&janela](const QString& entidade) { janela.dbpnlEntidade->DefinirLegenda(TextoVisivel(entidade)); },
              [this, &janela](bool atualizada) {
                  janela.registoExecucao_.FimBaseDados(janela.mLog->NumeroLinhas());
                  ++feitas;
                  falhou = falhou || !atualizada;
                  barra.Progresso(feitas, static_cast<int>(pedido.bases.size()), falhou);
              })
    {
    }

    const CursorTemporario ampulheta{Qt::WaitCursor};
    // Disabling the commands takes the focus away; it comes back after the
    // run, so that Enter starts the next one.
    const QPointer<QWidget> foco;
    // What the selector and the panel showed: they follow the run, and then
    // show it again.
    const QString baseAntes;
    const QString entidadeAntes;
    // A termination signal, or the operator's "Sim": its own for each run.
    PedidoInterrupcao interrupcao;
    DestinoEmFundo destino;
    ComponentesAtualizacao componentes;
    // Runs from the stop request: a server that answers no cancel has its
    // connection cut (PrazoFim.h).
    PrazoFim prazo;
    PedidoAtualizacao pedido;
    BarraTarefas barra;
    int feitas = 0;
    bool falhou = false;
    ObservadorJanela observador;
    // "Sim" was answered: the run ends at a commit boundary, and the
    // question is not asked again.
    bool paragemPedida = false;
};

TfrmMain::TfrmMain(ContextoJanela contexto, QWidget* parent, AvisoTermino* termino)
    : QWidget(parent),
      definicoes_(std::move(contexto.definicoes)),
      caixas_(contexto.caixas),
      trnIRS(IBConn.TransacaoPadrao()),
      prazo_(IBConn, [this] { Desistir(); }),
      prazoChamada_(IBConn, [this] { DesistirSemResposta(); }),
      ancoragem_(kTamanhoDesenho)
{
    IBConn.Parametros().bibliotecaCliente = contexto.bibliotecaCliente;
    vigiaPrazo_.setInterval(50);
    connect(&vigiaPrazo_, &QTimer::timeout, this, [this] {
        prazoChamada_.EmEspera();
        prazo_.EmEspera();
        if (execucao_)
            execucao_->prazo.EmEspera();
    });
    if (termino != nullptr)
        connect(termino, &AvisoTermino::Pedido, this, [this] { PedirTermino(); });
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Atualização das Tabelas de IRS"));
    // Support asks which version runs: the window tells the mouse over its
    // background and the accessibility clients, and no text of its own changes.
    const QString versao = QStringLiteral("atualizar-irs, versão ") + QStringLiteral(VERSAO_FERRAMENTA);
    setToolTip(versao);
    setAccessibleDescription(versao);
    setFont(FonteJanela());
    setAutoFillBackground(true);
    PintarFundo(this, QPalette::Window, palette().color(QPalette::Button));
    resize(kTamanhoDesenho);

    CriarControlos();
    DisporControlos();
    CriarAcoes();
    LigarHandlers();

    ProtegerHandler([this] { FormCreate(); });
}

TfrmMain::~TfrmMain()
{
    // Gone during a run, the window shows no more of it: the run stops as
    // for the end of the program, and no box holds its worker.
    if (execucao_) {
        execucao_->interrupcao.Pedir();
        IBConn.CancelarOperacao();
        execucao_->destino.Abandonar();
    }
    // So too for a connection attempt: the worker is waited for below.
    if (emLigacao_)
        IBConn.CancelarOperacao();
}

void TfrmMain::CriarControlos()
{
    bvlButtons = Criar<QFrame>(this, "bvlButtons");
    bvlButtons->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    btnAplicar = Criar<QPushButton>(this, "btnAplicar");
    btnAplicar->setDefault(true);
    btnFechar = Criar<QPushButton>(this, "btnFechar");
    btnFechar->setAutoDefault(true);
    auto* estiloBotoes = new EstiloFoco(btnAplicar);
    estiloBotoes->setParent(this);
    btnAplicar->setStyle(estiloBotoes);
    btnFechar->setStyle(estiloBotoes);

    dxiedtAnoIRS = Criar<SeletorLista>(this, "dxiedtAnoIRS");
    dxiedtAnoIRS->setEnabled(false);
    dxiedtBaseDados = Criar<SeletorLista>(this, "dxiedtBaseDados");

    lblAnoIRS = Criar<QLabel>(this, "lblAnoIRS");
    lblAnoIRS->setText(QStringLiteral("IRS:"));
    lblBaseDados = Criar<QLabel>(this, "lblBaseDados");
    lblBaseDados->setText(QStringLiteral("Base de Dados:"));
    // The labels name their selectors to accessibility clients.
    const std::pair<QLabel*, QWidget*> rotulos[] = {{lblAnoIRS, dxiedtAnoIRS}, {lblBaseDados, dxiedtBaseDados}};
    for (const auto& [rotulo, seletor] : rotulos) {
        rotulo->setBuddy(seletor);
        seletor->setAccessibleName(rotulo->text());
    }

    dbpnlEntidade = Criar<PainelLegenda>(this, "dbpnlEntidade");

    mLog = Criar<PainelLog>(this, "mLog");
    mLog->setAccessibleName(kNomeLog);
    mLog->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    PintarFundo(mLog, QPalette::Base, kCorBordaInativa);

    dxceBDAll = Criar<QCheckBox>(this, "dxceBDAll");
    dxceBDAll->setText(QStringLiteral("Todas"));
    dxceOverride = Criar<QCheckBox>(this, "dxceOverride");
    dxceOverride->setText(QStringLiteral("Sobrepor caso tabela já exista no ano selecionado"));
    dxceOverride->setEnabled(false);

    edtDespacho = Criar<QLineEdit>(this, "edtDespacho");
    edtDespacho->setAccessibleName(kNomeDespacho);
    edtDespacho->setReadOnly(true);
    edtDespacho->setFocusPolicy(Qt::ClickFocus);
    PintarFundo(edtDespacho, QPalette::Base, palette().color(QPalette::Button));

    dxescGeral = new EstiloEditores(this);
    dxescGeral->setObjectName(QStringLiteral("dxescGeral"));
    for (QWidget* editor : {static_cast<QWidget*>(dxiedtAnoIRS), static_cast<QWidget*>(dxiedtBaseDados),
                            static_cast<QWidget*>(dxceBDAll), static_cast<QWidget*>(dxceOverride),
                            static_cast<QWidget*>(edtDespacho)})
        dxescGeral->Aplicar(editor);
}

void TfrmMain::DisporControlos()
{
    struct Linha {
        QWidget* controlo;
        QRect retangulo;
        Ancoras ancoras;
        int tab;
    };
    const Linha controlos[] = {
        {bvlButtons,      {8, 223, 636, 2},         kEDB,  kSemTab},
        {btnAplicar,      {488, 231, 75, 25},       kDB,   5},
        {btnFechar,       {569, 231, 75, 25},       kDB,   6},
        {dxiedtAnoIRS,    {89, 8, 64, kAltura},     kET,   0},
        {dxiedtBaseDados, {153, 35, 121, kAltura},  kET,   2},
        {lblAnoIRS,       {62, 12, 21, 13},         kET,   kSemTab},
        {lblBaseDados,    {8, 39, 75, 13},          kET,   kSemTab},
        {dbpnlEntidade,   {280, 35, 364, 21},       kETD,  kSemTab},
        {mLog,            {8, 89, 636, 128},        kETDB, 4},
        {dxceBDAll,       {89, 35, 58, kAltura},    kET,   1},
        {dxceOverride,    {89, 62, 272, kAltura},   kET,   7},
        {edtDespacho,     {159, 8, 485, kAltura},   kET,   kSemTab},
    };

    std::vector<std::pair<int, QWidget*>> ordem;
    for (const Linha& linha : controlos) {
        QRect r = linha.retangulo;
        if (r.height() == kAltura)
            r.setHeight(linha.controlo->sizeHint().height());
        r = RetanguloParaOTexto(*linha.controlo, r);
        ancoragem_.Adicionar(linha.controlo, r, linha.ancoras);
        if (linha.tab != kSemTab)
            ordem.emplace_back(linha.tab, linha.controlo);
    }
    std::sort(ordem.begin(), ordem.end());
    for (std::size_t i = 0; i + 1 < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i].second, ordem[i + 1].second);
    for (const auto& [tab, controlo] : ordem)
        ordemTab_.push_back(controlo);
}

void TfrmMain::CriarAcoes()
{
    actlstIRS = new QActionGroup(this);
    actlstIRS->setObjectName(QStringLiteral("actlstIRS"));
    actlstIRS->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);

    actAplicar = new QAction(QStringLiteral("&Aplicar"), actlstIRS);
    actAplicar->setObjectName(QStringLiteral("actAplicar"));
    actFechar = new QAction(QStringLiteral("&Fechar"), actlstIRS);
    actFechar->setObjectName(QStringLiteral("actFechar"));

    LigarBotaoAcao(*btnAplicar, *actAplicar, [this] { actAplicarUpdate(); });
    LigarBotaoAcao(*btnFechar, *actFechar);
}

void TfrmMain::LigarHandlers()
{
    connect(actAplicar, &QAction::triggered, this, [this] { ProtegerHandler([this] { actAplicarExecute(); }); });
    connect(actFechar, &QAction::triggered, this, [this] { ProtegerHandler([this] { actFecharExecute(); }); });
    connect(dxceBDAll, &QCheckBox::toggled, this, [this] { ProtegerHandler([this] { dxceBDAllChange(); }); });
    connect(dxiedtBaseDados, &SeletorLista::Alterado, this,
            [this] { ProtegerHandler([this] { dxiedtBaseDadosChange(); }); });
    connect(mLog, &PainelLog::Alterado, this, [this] { ProtegerHandler([this] { mLogChange(); }); });
    connect(mLog, &PainelLog::GuardarPedido, this, [this] { ProtegerHandler([this] { GuardarRegisto(); }); });
    auto* ajuda = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(ajuda, &QShortcut::activated, this, [this] { ProtegerHandler([this] { MostrarAcercaDe(); }); });
    connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { ProtegerHandler([this] { actAplicarUpdate(); }); });
}

void TfrmMain::FormCreate()
{
    dbpnlEntidade->DefinirLegenda(QString());
    {
        SeletorLista::Edicao edicao(*dxiedtAnoIRS);
        edicao.Itens().valores << IdentificadorConjunto();
        edicao.Itens().descricoes << IdentificadorConjunto();
    }
    if (!dxiedtAnoIRS->Itens().valores.isEmpty())
        dxiedtAnoIRS->DefinirTexto(dxiedtAnoIRS->Itens().valores.first());
    edtDespacho->setText(DespachoConjunto());
    qryGeral = std::make_unique<Consulta>(IBConn, trnIRS);

    const std::unique_ptr<Registo> registo = AbrirRegistry(*mLog);
    origemDefinicoes_ = OrigemRaiz(registo->Raiz());
    try {
        {
            SeletorLista::Edicao edicao(*dxiedtBaseDados);
            CarregarBasesDados(edicao.Itens(), *registo);
        }
        ConfigurarLigacao(IBConn.Parametros(), *registo, definicoes_, *mLog);
        // The change handlers are called here rather than by the signals, so
        // that their errors come to this guard, not to the standard box; an
        // attempt's own end, when it comes back, to its box likewise.
        ligacaoDaCriacao_ = true;
        const QStringList& bases = dxiedtBaseDados->Itens().valores;
        const bool todas = bases.size() > 1;
        if (dxceBDAll->isChecked() != todas) {
            {
                const QSignalBlocker bloqueio(dxceBDAll);
                dxceBDAll->setChecked(todas);
            }
            dxceBDAllChange();
        }
        if (!bases.isEmpty() && dxiedtBaseDados->Texto() != bases.first()) {
            {
                const QSignalBlocker bloqueio(dxiedtBaseDados);
                dxiedtBaseDados->DefinirTexto(bases.first());
            }
            dxiedtBaseDadosChange();
        }
    } catch (const std::exception& erro) {
        caixas_.MostrarErro(MensagemDe(erro));
    }
    if (!emLigacao_)
        ligacaoDaCriacao_ = false;
}

void TfrmMain::dxceBDAllChange()
{
    if (emLigacao_) {
        escolhaPendente_ = true;
        return;
    }
    dxiedtBaseDados->setEnabled(!dxceBDAll->isChecked());
    SeguirEscolha();
}

void TfrmMain::dxiedtBaseDadosChange()
{
    if (emLigacao_)
        escolhaPendente_ = true;
    else if (!dxceBDAll->isChecked())
        MostrarEntidade(dxiedtBaseDados->Texto());
}

void TfrmMain::SeguirEscolha()
{
    if (dxceBDAll->isChecked()) {
        dbpnlEntidade->DefinirLegenda(QString());
        IniciarLigacao([this] { IBConn.Fechar(); }, {});
    } else {
        MostrarEntidade(dxiedtBaseDados->Texto());
    }
}

void TfrmMain::MostrarEntidade(const QString& path)
{
    // A failure must not leave the previous database's company beside the
    // new path.
    dbpnlEntidade->DefinirLegenda(QString());
    const auto entidade = std::make_shared<QString>();
    IniciarLigacao(
        [this, path, entidade] {
            LigarBaseDados(path);
            *entidade = ObterEntidade(*qryGeral);
        },
        [this, entidade] { dbpnlEntidade->DefinirLegenda(TextoVisivel(*entidade)); });
}

void TfrmMain::IniciarLigacao(std::function<void()> trabalho, std::function<void()> depois)
{
    espera_ = std::make_unique<ComandosEmEspera>(*this);
    fio_.Iniciar(std::move(trabalho), this,
                 [this, depois = std::move(depois)](const std::exception_ptr& erro) { FimLigacao(erro, depois); });
    vigiaPrazo_.start();
}

void TfrmMain::FimLigacao(const std::exception_ptr& erro, const std::function<void()>& depois)
{
    vigiaPrazo_.stop();
    const bool daCriacao = std::exchange(ligacaoDaCriacao_, false);
    espera_.reset();
    const auto concluir = [&] {
        if (erro)
            std::rethrow_exception(erro);
        if (depois)
            depois();
    };
    ProtegerHandler([&] {
        if (!daCriacao) {
            concluir();
            return;
        }
        // As the rest of the window's creation: its own box, not the
        // standard one.
        try {
            concluir();
        } catch (const std::exception& falha) {
            caixas_.MostrarErro(MensagemDe(falha));
        }
    });
    if (FimPedido()) {
        // Never shown, the window has nothing to close: whoever waits in
        // the event loop for it to show is let go.
        if (mostrarPendente_)
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    // A choice changed by code while the attempt waited: the last one counts.
    if (std::exchange(escolhaPendente_, false))
        ProtegerHandler([this] {
            dxiedtBaseDados->setEnabled(!dxceBDAll->isChecked());
            SeguirEscolha();
        });
    if (!emLigacao_ && std::exchange(mostrarPendente_, false))
        show();
}

void TfrmMain::LigarBaseDados(const QString& path)
{
    ::LigarBaseDados(IBConn, path);
}

void TfrmMain::mLogChange()
{
    mLog->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void TfrmMain::actAplicarUpdate()
{
    actAplicar->setEnabled(!emExecucao_ && !emLigacao_ && !dxiedtAnoIRS->Itens().valores.isEmpty());
}

void TfrmMain::actAplicarExecute()
{
    auto execucao = std::make_unique<Execucao>(*this, focusWidget());
    emExecucao_ = true;
    actAplicar->setEnabled(false);
    // The choice of database connects and disconnects IBConn: changed
    // between two statements, it would close the connection under the
    // script or carry the rest of the script to another company's database.
    dxceBDAll->setEnabled(false);
    dxiedtBaseDados->setEnabled(false);
    auto repor = qScopeGuard([this, &execucao] { ReporComandos(execucao->foco); });
    const auto pedido = PedidoDeAplicar(Escolha(), caixas_);
    if (!pedido) {
        if (FimPedido())
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Read before the log is cleared: a settings file that can't be read
    // is the error box's, and the run does not start.
    const QString pastaCopia = PastaCopiaSeguranca(definicoes_);
    mLog->Limpar();
    registoExecucao_.Iniciar(*pedido);
    execucao->pedido = *pedido;
    execucao->pedido.pastaCopia = pastaCopia;
    execucao->barra.Progresso(0, static_cast<int>(pedido->bases.size()), false);
    repor.dismiss();
    execucao_ = std::move(execucao);
    Execucao& emCurso = *execucao_;
    fio_.Iniciar([&emCurso] { ExecutarAtualizacao(emCurso.pedido, emCurso.observador, emCurso.componentes); }, this,
                 [this](const std::exception_ptr& erro) { ProtegerHandler([&] { FimExecucao(erro); }); });
    vigiaPrazo_.start();
}

void TfrmMain::MostrarEmCurso(const QString& caminho, const QString& entidade)
{
    // Set by code, as FormCreate sets it: no handler connects.
    {
        const QSignalBlocker bloqueio(dxiedtBaseDados);
        dxiedtBaseDados->DefinirTexto(caminho);
    }
    dbpnlEntidade->DefinirLegenda(entidade);
}

void TfrmMain::PerguntarInterrupcao()
{
    perguntaEmCurso_ = true;
    const auto fim = qScopeGuard([this] { perguntaEmCurso_ = false; });
    // The run goes on while the question waits.
    const int resposta = caixas_.MostrarAviso(PerguntaInterromper(), {BotaoDialogo::mbYes, BotaoDialogo::mbNo});
    if (resposta != mrYes || !execucao_ || FimPedido())
        return;
    execucao_->paragemPedida = true;
    execucao_->interrupcao.Pedir();
    execucao_->prazo.Pedir();
    IBConn.CancelarOperacao();
}

void TfrmMain::FimExecucao(const std::exception_ptr& erro)
{
    vigiaPrazo_.stop();
    // A question still waiting has nothing left to stop.
    if (perguntaEmCurso_)
        FecharCaixasAbertas();
    {
        // The hourglass goes with it, after the commands are back.
        const std::unique_ptr<Execucao> execucao = std::move(execucao_);
        const auto repor = qScopeGuard([this, &execucao] { ReporComandos(execucao->foco); });
        MostrarEmCurso(execucao->baseAntes, execucao->entidadeAntes);
        // A failure stays red on the button until the next run.
        if (!execucao->falhou)
            execucao->barra.Limpar();
        const DestinoLog destino{*mLog, caixas_};
        const qsizetype linhasExecucao = mLog->NumeroLinhas();
        if (const auto resumo = execucao->observador.resumo)
            EscreverResumo(destino, *resumo);
        else if (execucao->paragemPedida && !FimPedido())
            EscreverResumoInterrompido(destino, execucao->pedido.bases, execucao->observador.turnos);
        GuardarNaPastaRegistos(definicoes_, mLog->Linhas(), *mLog);
        registoExecucao_.Terminar(execucao->observador.turnos, mLog->Linhas(), linhasExecucao, execucao->paragemPedida);
    }
    if (erro) {
        ProtegerHandler([&erro] {
            try {
                std::rethrow_exception(erro);
            } catch (const Interrupcao& interrupcao) {
                // The window closes at once: whoever sent the signal reads why here.
                if (FimPedido())
                    std::fprintf(stderr, "%s\n", MensagemVisivel(interrupcao.mensagem()).toUtf8().constData());
            }
        });
    }
    // Also when the signal came while the run's last box waited: nothing
    // was left to stop, and the window closes once the run has ended.
    if (FimPedido())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TfrmMain::ReporComandos(QWidget* foco)
{
    emExecucao_ = false;
    dxceBDAll->setEnabled(true);
    dxiedtBaseDados->setEnabled(!dxceBDAll->isChecked());
    actAplicarUpdate();
    DevolverFoco(foco);
}

void TfrmMain::PedirTermino()
{
    if (FimPedido())
        return;
    const bool aEsperar = emExecucao_ || emLigacao_;
    PedirFim(aEsperar ? kSaidaInterrompida : 0);
    if (aEsperar) {
        if (execucao_)
            execucao_->interrupcao.Pedir();
        prazo_.Pedir();
        // A call waiting on the server ends now, not when its work is done.
        IBConn.CancelarOperacao();
    }
    // A box that waits for the operator would hold the run, or the end.
    FecharCaixasAbertas();
    if (!emExecucao_ && !emLigacao_)
        close();
}

void TfrmMain::Desistir()
{
    const QString mensagem = emExecucao_
        ? TextoInterrupcaoSemResposta(IBConn.Path())
        : QString::fromUtf8("A ligação à Base de Dados [%1] foi interrompida: o servidor não respondeu e a ligação foi cortada.")
              .arg(IBConn.Path());
    std::fprintf(stderr, "%s\n", mensagem.toUtf8().constData());
    SairImediatamente(kSaidaInterrompida);
}

void TfrmMain::DesistirSemResposta()
{
    std::fprintf(stderr, "%s\n", TextoDesistenciaSemResposta(IBConn).toUtf8().constData());
    SairImediatamente(kSaidaInterrompida);
}

void TfrmMain::DevolverFoco(QWidget* antes)
{
    QWidget* destino = antes != nullptr && antes->isEnabled() && antes->isVisible() ? antes : btnAplicar;
    if (destino->isEnabled())
        destino->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::GuardarRegisto()
{
    // Taken now: the pane may go on filling while the dialog waits.
    const QStringList linhas = mLog->Linhas();
    // The page only once a run has ended: it tells that run.
    const std::optional<QJsonObject> relatorio = registoExecucao_.Relatorio();
    const QString pagina = QString::fromUtf8("Página (*.html)");
    const QString inicial = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                .filePath(NomeFicheiroRegisto(QDateTime::currentDateTime()));
    QString tipo;
    const QString caminho = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar registo"), inicial,
                                                         QStringLiteral("Registos (*.log);;")
                                                             + (relatorio ? pagina + QStringLiteral(";;") : QString())
                                                             + QStringLiteral("Todos os ficheiros (*)"),
                                                         &tipo);
    if (caminho.isEmpty())
        return;
    if (relatorio && tipo == pagina)
        GuardarFicheiroRegisto(caminho, RelatorioHtml(*relatorio));
    else
        GuardarFicheiroRegisto(caminho, linhas);
}

void TfrmMain::MostrarAcercaDe()
{
    AcercaDe caixa(TextoAcercaDe(IBConn.Parametros().bibliotecaCliente, origemDefinicoes_, definicoes_), this);
    const CursorTemporario seta(Qt::ArrowCursor);
    caixa.exec();
}

bool TfrmMain::nativeEvent(const QByteArray& tipo, void* mensagem, qintptr* resultado)
{
    if (EscolhidoMenuSistema(mensagem, kMenuAcercaDe)) {
        ProtegerHandler([this] { MostrarAcercaDe(); });
        *resultado = 0;
        return true;
    }
    return QWidget::nativeEvent(tipo, mensagem, resultado);
}

void TfrmMain::actFecharExecute()
{
    close();
}

EscolhaAplicar TfrmMain::Escolha() const
{
    EscolhaAplicar escolha;
    escolha.valores = dxiedtBaseDados->Itens().valores;
    escolha.descricoes = dxiedtBaseDados->Itens().descricoes;
    escolha.indice = dxiedtBaseDados->currentIndex();
    escolha.texto = dxiedtBaseDados->Texto();
    escolha.todas = dxceBDAll->isChecked();
    escolha.sobrepor = dxceOverride->isChecked();
    return escolha;
}

void TfrmMain::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    ancoragem_.Aplicar(size());
}

void TfrmMain::setVisible(bool visivel)
{
    if (visivel && emLigacao_ && !jaMostrada_) {
        mostrarPendente_ = true;
        return;
    }
    QWidget::setVisible(visivel);
}

void TfrmMain::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (jaMostrada_ || evento->spontaneous())
        return;
    jaMostrada_ = true;
    AcrescentarMenuSistema(winId(), kMenuAcercaDe, QString::fromUtf8("&Acerca de atualizar-irs…").toStdU16String());
    if (const QScreen* ecra = screen()) {
        QRect moldura = frameGeometry();
        moldura.moveCenter(ecra->availableGeometry().center());
        move(moldura.topLeft());
    }
    for (QWidget* controlo : ordemTab_) {
        if (controlo->isEnabled() && (controlo->focusPolicy() & Qt::TabFocus)) {
            controlo->setFocus(Qt::ActiveWindowFocusReason);
            break;
        }
    }
}

void TfrmMain::closeEvent(QCloseEvent* evento)
{
    // The update run and a connection attempt leave the window live while
    // they wait; the window must outlive them. During a run "Fechar" and the
    // close box ask whether to stop it; while its summary shows, nothing is
    // left to stop.
    if (!emExecucao_ && !emLigacao_) {
        QWidget::closeEvent(evento);
        return;
    }
    evento->ignore();
    if (execucao_ && !execucao_->paragemPedida && !perguntaEmCurso_ && !FimPedido())
        PerguntarInterrupcao();
}

void TfrmMain::keyPressEvent(QKeyEvent* evento)
{
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (enter && (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        btnAplicar->click();
        evento->accept();
        return;
    }
    QWidget::keyPressEvent(evento);
}
