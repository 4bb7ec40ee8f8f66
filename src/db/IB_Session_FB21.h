#pragma once

#include <QString>
#include <optional>

// The message for a client library older than 2.1, or nothing when the
// library passes, can't be loaded or its version can't be read.
std::optional<QString> MensagemVersaoCliente(const QString& nomeBiblioteca, const QString& pastaPrograma);
// The same for the client that the access layer loads, the folder being
// this program's.
std::optional<QString> MensagemVersaoCliente();

// Checks the client's version: too old, it shows the version box and
// requests the end of the program. Raises nothing.
void VerificarFBClient();

// The module's initialisation: the client's name, then the check.
void InicializarIB_Session_FB21();
