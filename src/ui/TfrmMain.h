#pragma once

#include "ui/Ancoragem.h"
#include "ui/ContextoJanela.h"
#include "ui/FioTrabalho.h"
#include "ui/RegistoExecucaoJanela.h"
#include "update/ExecucaoAtualizacao.h"
#include "db/Ligacao.h"
#include "db/PrazoChamada.h"
#include "db/PrazoFim.h"

#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class AvisoTermino;
class Consulta;
class EstiloEditores;
class PainelLegenda;
class PainelLog;
class QAction;
class QActionGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class SeletorLista;
struct EscolhaAplicar;
class Transacao;

// The tool's only window. Its constructor builds the controls and runs
// FormCreate; with one database listed, FormCreate's connection goes to the
// worker, and the window first shows once it has come back, connected.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // With `termino`, its requests reach PedirTermino from the first
    // moment, the connection that FormCreate makes included.
    explicit TfrmMain(ContextoJanela contexto, QWidget* parent = nullptr, AvisoTermino* termino = nullptr);
    ~TfrmMain() override;

    // A termination signal: ends the program as "Fechar" would. During a
    // run, the run stops after its statement in progress and rolls back
    // (ExecucaoAtualizacao.h), no box waits any more, and the window closes
    // when the run has ended, the exit status kSaidaInterrompida. So too
    // during a connection attempt. A call that the server does not answer
    // is cut and then given up (PrazoFim.h).
    void PedirTermino();

    // The connection, as the window's handlers left it.
    const Ligacao& Conexao() const { return IBConn; }
    // From the press of "Aplicar" until the run's end has come back to the
    // window's thread.
    bool EmExecucao() const { return emExecucao_; }
    // From a connection attempt's start (or close, outside a run) until its
    // end has come back to the window's thread.
    bool EmLigacao() const { return emLigacao_; }

protected:
    // Asked to show while the first connection is under way, the window
    // shows once it has come back: connected on its first paint.
    void setVisible(bool visivel) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    // The system menu's item of the About box, on Windows.
    bool nativeEvent(const QByteArray& tipo, void* mensagem, qintptr* resultado) override;

private:
    void CriarControlos();
    void DisporControlos();
    void CriarAcoes();
    void LigarHandlers();

    void FormCreate();
    void dxceBDAllChange();
    void dxiedtBaseDadosChange();
    void mLogChange();
    void actAplicarUpdate();
    void actAplicarExecute();
    void FimExecucao(const std::exception_ptr& erro);
    // The selector and the panel during a run, set by code.
    void MostrarEmCurso(const QString& caminho, const QString& entidade);
    // "Fechar" or the close box during a run: "Sim" stops it as a
    // termination signal would, and the window stays.
    void PerguntarInterrupcao();
    // "Guardar registo…": the pane's lines, or after a run its page, to a
    // file the operator names.
    void GuardarRegisto();
    // F1, and the system menu's item: "Acerca de atualizar-irs".
    void MostrarAcercaDe();
    void ReporComandos(QWidget* foco);
    EscolhaAplicar Escolha() const;
    void actFecharExecute();

    void DevolverFoco(QWidget* antes);
    void LigarBaseDados(const QString& path);
    // The call never returned: the program ends around it.
    [[noreturn]] void Desistir();
    // So too for a call whose deadline ran out and that the cut did not end.
    [[noreturn]] void DesistirSemResposta();
    void MostrarEntidade(const QString& path);
    // What "Todas" and the selector ask for: connect to the path shown, or
    // close.
    void SeguirEscolha();
    // A connection attempt or a close, outside an update run: one job of
    // the worker; the commands wait until its end comes back, queued, to
    // FimLigacao, which calls `depois` or shows what the job raised.
    void IniciarLigacao(std::function<void()> trabalho, std::function<void()> depois);
    void FimLigacao(const std::exception_ptr& erro, const std::function<void()>& depois);
    class ComandosEmEspera;
    // One run of "Aplicar", from the press until its end comes back.
    struct Execucao;

    DefinicoesFerramenta definicoes_;
    // Where the product's settings were read, for the About box.
    QString origemDefinicoes_;
    Caixas& caixas_;
    Ligacao IBConn;
    Transacao& trnIRS;
    std::unique_ptr<Consulta> qryGeral;
    PrazoFim prazo_;
    PrazoChamada prazoChamada_;
    // Drives prazo_ and prazoChamada_ while the worker has a job.
    QTimer vigiaPrazo_;
    std::unique_ptr<Execucao> execucao_;
    RegistoExecucaoJanela registoExecucao_;
    // While a connection attempt is under way.
    std::unique_ptr<ComandosEmEspera> espera_;
    // After what its jobs use: gone, and its job ended, before they are;
    // the connection then closes on this thread at the end.
    FioTrabalho fio_;

    QFrame* bvlButtons = nullptr;
    QPushButton* btnAplicar = nullptr;
    QPushButton* btnFechar = nullptr;
    SeletorLista* dxiedtAnoIRS = nullptr;
    SeletorLista* dxiedtBaseDados = nullptr;
    QLabel* lblAnoIRS = nullptr;
    QLabel* lblBaseDados = nullptr;
    PainelLegenda* dbpnlEntidade = nullptr;
    PainelLog* mLog = nullptr;
    QCheckBox* dxceBDAll = nullptr;
    QCheckBox* dxceOverride = nullptr;
    QLineEdit* edtDespacho = nullptr;
    EstiloEditores* dxescGeral = nullptr;
    QActionGroup* actlstIRS = nullptr;
    QAction* actAplicar = nullptr;
    QAction* actFechar = nullptr;

    Ancoragem ancoragem_;
    std::vector<QWidget*> ordemTab_;
    bool emExecucao_ = false;
    bool emLigacao_ = false;
    // The attempt that the window's creation started: its failure goes to
    // the creation's box.
    bool ligacaoDaCriacao_ = false;
    // "Todas" or the selector changed by code while an attempt waited.
    bool escolhaPendente_ = false;
    bool mostrarPendente_ = false;
    bool perguntaEmCurso_ = false;
    bool jaMostrada_ = false;
};
