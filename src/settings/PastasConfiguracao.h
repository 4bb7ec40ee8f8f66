#pragma once

#include <QString>

// The machine-wide folder: the first absolute folder of XDG_CONFIG_DIRS, else
// /etc/xdg.
QString PastaConfiguracaoMaquina();

// The per-user folder: XDG_CONFIG_HOME when absolute, else ~/.config.
QString PastaConfiguracaoUtilizador();
