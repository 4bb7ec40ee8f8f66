#pragma once

#include <QString>
#include <optional>

class Caixas;

// The message for a client library older than 2.1, or nothing when the
// library passes, can't be loaded or its version can't be read.
std::optional<QString> MensagemVersaoCliente(const QString& nomeBiblioteca, const QString& pastaPrograma);
// The same for that library, the folder being this program's.
std::optional<QString> MensagemVersaoCliente(const QString& nomeBiblioteca);

// Checks the version of the Firebird client `nome`: too old, it shows the
// version box in `caixas` and requests the end of the program. Raises
// nothing.
void VerificarFBClient(const QString& nome, Caixas& caixas);

// The module's initialisation: names the client (NomeCliente.h), then
// checks it. Returns that name, for the front end to hand to its
// connections.
QString InicializarIB_Session_FB21(Caixas& caixas);
