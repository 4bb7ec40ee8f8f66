#pragma once

#include <QWidget>

// The main window; its controls come with the window's own work.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
};
