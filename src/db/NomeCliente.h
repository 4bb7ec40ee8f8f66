#pragma once

#include <QString>

// The Firebird client's name on this platform: "FBClient.DLL" on Windows,
// libfbclient.so.2 elsewhere. Start-up hands it to every connection; one
// handed no name loads the legacy client (ParametrosLigacao.h).
QString NomeClienteFirebird();
