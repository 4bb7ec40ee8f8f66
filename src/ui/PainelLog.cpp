#include "ui/PainelLog.h"

#include "ui/MetricasLinha.h"
#include "shell/TextoVisivel.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

PainelLog::PainelLog(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
    AjustarAlturaLinha();
}

void PainelLog::AjustarAlturaLinha()
{
    const int altura = MetricasWindows(font()).Altura();
    // At least that high, the room above the text, as Windows leaves it.
    formatoLinha_.setLineHeight(altura, QTextBlockFormat::MinimumHeight);
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(formatoLinha_);
    verticalScrollBar()->setSingleStep(altura);
}

void PainelLog::changeEvent(QEvent* evento)
{
    QTextEdit::changeEvent(evento);
    if (evento->type() == QEvent::FontChange)
        AjustarAlturaLinha();
}

void PainelLog::Adicionar(const QString& linha)
{
    // Through a cursor of its own, not the pane's, so the view stays put.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (numeroLinhas_ > 0)
        cursor.insertBlock(formatoLinha_);
    // A lone LF would open a block of its own: a line the log never had.
    cursor.insertText(TextoVisivel(linha));
    cursor.endEditBlock();
    ++numeroLinhas_;
    emit Alterado();
}

void PainelLog::Limpar()
{
    clear();
    QTextCursor(document()).setBlockFormat(formatoLinha_);
    numeroLinhas_ = 0;
    emit Alterado();
}

QStringList PainelLog::Linhas() const
{
    QStringList linhas;
    if (numeroLinhas_ == 0)
        return linhas;
    for (QTextBlock bloco = document()->begin(); bloco.isValid(); bloco = bloco.next())
        linhas << bloco.text();
    return linhas;
}

void PainelLog::keyPressEvent(QKeyEvent* evento)
{
    QTextEdit::keyPressEvent(evento);
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        evento->accept();
}

void PainelLog::contextMenuEvent(QContextMenuEvent* evento)
{
    QMenu* menu = createStandardContextMenu(evento->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("menuRegisto"));
    menu->addSeparator();
    QAction* guardar = menu->addAction(QString::fromUtf8("&Guardar registo…"));
    guardar->setObjectName(QStringLiteral("actGuardarRegisto"));
    connect(guardar, &QAction::triggered, this, &PainelLog::GuardarPedido);
    menu->popup(evento->globalPos());
}
