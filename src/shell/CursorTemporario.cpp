#include "shell/CursorTemporario.h"

#include <QCursor>
#include <QGuiApplication>

CursorTemporario::CursorTemporario(Qt::CursorShape forma)
{
    QGuiApplication::setOverrideCursor(QCursor(forma));
}

CursorTemporario::~CursorTemporario()
{
    QGuiApplication::restoreOverrideCursor();
}
