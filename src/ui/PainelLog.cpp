#include "PainelLog.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

PainelLog::PainelLog(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
}

void PainelLog::Adicionar(const QString& linha)
{
    // Through a cursor of its own, not the pane's, so the view stays put.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (numeroLinhas_ > 0)
        cursor.insertBlock();
    cursor.insertText(linha);
    cursor.endEditBlock();
    ++numeroLinhas_;
    emit Alterado();
}

void PainelLog::Limpar()
{
    clear();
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
    QPlainTextEdit::keyPressEvent(evento);
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        evento->accept();
}
