#include "CursorSeta.h"

#include <QCursor>
#include <QGuiApplication>

CursorSeta::CursorSeta()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

CursorSeta::~CursorSeta()
{
    QGuiApplication::restoreOverrideCursor();
}

CursorEspera::CursorEspera()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CursorEspera::~CursorEspera()
{
    QGuiApplication::restoreOverrideCursor();
}
