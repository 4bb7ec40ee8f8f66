#include "TfrmMain.h"

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Atualização das Tabelas de IRS"));
    resize(652, 264);
}
