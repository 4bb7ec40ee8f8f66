#pragma once

#include "ui/Ancoragem.h"
#include "ui/ChamadasEmFundo.h"
#include "ui/ContextoJanela.h"
#include "update/ExecucaoAtualizacao.h"
#include "shell/Interrupcao.h"
#include "db/Ligacao.h"
#include "db/PrazoFim.h"

#include <QWidget>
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
// FormCreate, so the window is ready, and connected when one database is
// listed, before it is first shown.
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

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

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
    EscolhaAplicar Escolha() const;
    void actFecharExecute();

    void DevolverFoco(QWidget* antes);
    void LigarBaseDados(const QString& path);
    // The call never returned: the program ends around it.
    [[noreturn]] void Desistir();
    void MostrarEntidade(const QString& path);
    // While a connection attempt or a close waits on the network, outside
    // an update run: the commands wait too.
    class ComandosEmEspera;

    DefinicoesFerramenta definicoes_;
    Caixas& caixas_;
    Ligacao IBConn;
    Transacao& trnIRS;
    std::unique_ptr<Consulta> qryGeral;
    PrazoFim prazo_;
    PedidoInterrupcao interrupcao_;
    // After the connection: gone before it closes at the end.
    ChamadasEmFundo chamadas_;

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
    bool jaMostrada_ = false;
};
