#pragma once

// The window's tests: a fresh TfrmMain over the test's own settings, its
// controls by their names, and boxes answered as they open.
#include "BasePayroll.h"
#include "CaixaAberta.h"
#include "shell/CaixasQt.h"
#include "DefinicoesTeste.h"
#include "settings/DefinicoesFerramenta.h"
#include "ui/PainelLegenda.h"
#include "ui/PainelLog.h"
#include "ui/SeletorLista.h"
#include "ui/TfrmMain.h"
#include "shell/TituloAplicacao.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

inline const QString kNomeA = QStringLiteral("Construções Açorianas, Lda.");
inline const QString kNomeB = QStringLiteral("Pescas de São Miguel, S.A.");
inline const QString kSucessoTodas = QStringLiteral("Todas as Bases de Dados atualizadas com sucesso.");
inline const QString kNenhumaParaAtualizar = QString::fromUtf8("Não há nenhuma Base de Dados para atualizar.");

inline VariantePayroll Empresa(const QString& nome)
{
    VariantePayroll variante;
    variante.nomeEmpresa = nome;
    return variante;
}

// The user attachments to the database other than the fixture's own.
inline QStringList OutrasLigacoes(const BasePayroll& base)
{
    QStringList ids;
    for (const QStringList& linha : base.Linhas(QStringLiteral(
             "SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS "
             "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0")))
        ids << linha.value(0);
    return ids;
}

// "Aplicar" hands the run to the window's worker and returns to the event
// loop: what a test asserts of a run holds once its end has come back.
inline bool EsperarFimDaExecucao(const TfrmMain& janela, int milissegundos = 60000)
{
    return QTest::qWaitFor([&janela] { return !janela.EmExecucao(); }, milissegundos);
}

// So too for a connection attempt outside a run: the window's creation,
// "Todas" and the selector hand it to the worker.
inline bool EsperarFimDaLigacao(const TfrmMain& janela, int milissegundos = 60000)
{
    return QTest::qWaitFor([&janela] { return !janela.EmLigacao(); }, milissegundos);
}

template <typename T>
T* Achar(const QWidget& janela, const char* nome)
{
    T* controlo = janela.findChild<T*>(QString::fromLatin1(nome));
    if (controlo == nullptr)
        throw std::runtime_error(std::string("the window has no ") + nome);
    return controlo;
}

struct Controlos {
    explicit Controlos(const TfrmMain& j)
        : anoIRS(Achar<SeletorLista>(j, "dxiedtAnoIRS")),
          bases(Achar<SeletorLista>(j, "dxiedtBaseDados")),
          todas(Achar<QCheckBox>(j, "dxceBDAll")),
          sobrepor(Achar<QCheckBox>(j, "dxceOverride")),
          entidade(Achar<PainelLegenda>(j, "dbpnlEntidade")),
          log(Achar<PainelLog>(j, "mLog")),
          despacho(Achar<QLineEdit>(j, "edtDespacho")),
          aplicar(Achar<QPushButton>(j, "btnAplicar")),
          fechar(Achar<QPushButton>(j, "btnFechar"))
    {
    }
    SeletorLista* anoIRS;
    SeletorLista* bases;
    QCheckBox* todas;
    QCheckBox* sobrepor;
    PainelLegenda* entidade;
    PainelLog* log;
    QLineEdit* despacho;
    QPushButton* aplicar;
    QPushButton* fechar;
};

class Janela : public ::testing::Test {
protected:
    Janela() { DefinirTituloAplicacao(QStringLiteral("Tarvo")); }

    std::unique_ptr<TfrmMain> Abrir(bool mostrar = true)
    {
        auto janela = std::make_unique<TfrmMain>(
            ContextoJanela{ClienteDosTestes(), DefinicoesFerramenta::DaInstalacao(), caixasQt_});
        if (!EsperarFimDaLigacao(*janela))
            throw std::runtime_error("the first connection never came back");
        if (mostrar) {
            janela->show();
            janela->activateWindow();
            if (!QTest::qWaitForWindowActive(janela.get()))
                throw std::runtime_error("the window never became active");
        }
        return janela;
    }

    // As the window manager does when a box closes; offscreen does not.
    static void Reativar(QWidget& janela)
    {
        janela.activateWindow();
        if (!QTest::qWaitForWindowActive(&janela))
            throw std::runtime_error("the window never became active again");
    }

    // Lets the event loop go idle at least once.
    static void Ocioso() { QTest::qWait(20); }

    static bool Esperar(const std::function<bool()>& condicao, int milissegundos = 60000)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (!condicao()) {
            if (relogio.elapsed() > milissegundos)
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    const std::vector<CaixaVista>& Caixas() const { return caixas_->vistas(); }
    void Responder(std::vector<RespondedorCaixas::Resposta> respostas)
    {
        caixas_ = std::make_unique<RespondedorCaixas>(std::move(respostas));
    }

    DefinicoesTeste definicoes_;
    CaixasQt caixasQt_;
    // Any box that opens is read and closed, so a test never hangs on one.
    std::unique_ptr<RespondedorCaixas> caixas_ = std::make_unique<RespondedorCaixas>(std::vector<RespondedorCaixas::Resposta>{});
};
