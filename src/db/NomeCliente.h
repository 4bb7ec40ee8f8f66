#pragma once

#include <QString>

// The client library the access layer loads, by name, through the system's
// ordinary search. The layer's own default is the legacy name; start-up
// points it at the Firebird client before anything uses the layer.
QString NomeBibliotecaCliente();
void DefinirNomeBibliotecaCliente(const QString& nome);

// The Firebird client's name on this platform: "FBClient.DLL" on Windows,
// libfbclient.so.2 elsewhere.
QString NomeClienteFirebird();
