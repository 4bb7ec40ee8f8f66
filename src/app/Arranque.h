#pragma once

class QApplication;

// Start-up after the toolkit's own initialisation: the client check, the
// title "Tarvo", the main window and the message loop. Returns the exit code.
int ExecutarPrograma(QApplication& aplicacao);
