#pragma once

#include "shell/RunLog.h"

#include <QTextBlockFormat>
#include <QTextEdit>

// The log pane: read-only, no word wrap, both scroll bars always shown; the
// run log appends its lines here. Lines are as far apart as Windows puts
// them in the pane's font, and one step of the vertical scroll bar is one
// line. Adding a line leaves the view where it is: the window moves it on
// Alterado.
class PainelLog : public QTextEdit, public LinhasDeLog {
    Q_OBJECT
public:
    explicit PainelLog(QWidget* parent = nullptr);

    void Adicionar(const QString& linha) override;
    void Limpar() override;
    QStringList Linhas() const;
    qsizetype NumeroLinhas() const { return numeroLinhas_; }

signals:
    // Once for every line added, and once when cleared.
    void Alterado();
    // "Guardar registo…" of the context menu.
    void GuardarPedido();

protected:
    // The pane takes Enter itself, so it never reaches the default button.
    void keyPressEvent(QKeyEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    // Qt's own menu (Portuguese), and "Guardar registo…" after it.
    void contextMenuEvent(QContextMenuEvent* evento) override;

private:
    void AjustarAlturaLinha();

    QTextBlockFormat formatoLinha_;
    // An empty document and one empty line look the same to the document.
    int numeroLinhas_ = 0;
};
