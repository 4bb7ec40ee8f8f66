#pragma once

#include <QString>
#include <optional>

// The message for a client library older than 2.1, or nothing when the
// library passes, can't be loaded or its version can't be read.
std::optional<QString> MensagemVersaoCliente(const QString& nomeBiblioteca, const QString& pastaPrograma);

// Points the access layer at the Firebird client, then checks its version:
// too old, it shows the version box and requests the end of the program.
// Raises nothing.
void VerificarFBClient();

// The module's initialisation: the client's name, then the check.
void InicializarIB_Session_FB21();
