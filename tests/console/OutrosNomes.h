#pragma once

#include <QString>
#include <QStringList>

class DefinicoesTeste;

// The names a list may give one database file.
enum class OutroNome {
    Proprio,          // the path itself
    ComPonto,         // <folder>/./<file>
    BarraDupla,       // <folder>//<file>
    LigacaoSimbolica, // a symbolic link beside it
    LigacaoFisica,    // a hard link beside it
    PeloServidor,     // the test server's <host>/<port>:<path>, with the local protocol
    // The same through a name of the loopback address that the program does
    // not take for this machine (127.0.0.1 written as one number): the file
    // is told only once attached.
    PeloServidorSemSeSaberOnde,
};

// That name of the file at `caminho`, made now when it is a link (the
// links of one file are told apart by `numero`); empty, with the test
// failed, when it can't be.
QString NomeDaBase(const QString& caminho, OutroNome nome, int numero = 0);

// Settings that list these names with the local protocol and the test
// server's SYSDBA password, which the embedded engine takes too: a list
// may then hold PeloServidor names. False without the test server.
bool ListarComServidor(const DefinicoesTeste& definicoes, const QStringList& caminhos);
