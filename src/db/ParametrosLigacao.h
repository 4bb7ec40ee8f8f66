#pragma once

#include "platform/NomesCliente.h"

#include <QByteArray>
#include <QString>

// What the connection attaches with; the settings fill it from the
// product's keys. The password stays in memory for every attachment and
// is written nowhere.
enum class Protocolo { cpLocal, cpNetBEUI, cpTCP_IP, cpNovell };

struct ParametrosLigacao {
    QString utilizador;
    QByteArray password; // Windows-1252 bytes, handed to the attachment as they are
    QString papel;
    QString servidor;
    Protocolo protocolo = Protocolo::cpLocal;
    // How long a remote attachment may take to reach the server; 0 leaves
    // it to the client.
    int tempoLimiteSegundos = 0;
    // The client library the attachment loads, by name, through the
    // system's ordinary search. The layer's own default is the legacy name;
    // start-up names the Firebird client before any connection opens.
    QString bibliotecaCliente = QString::fromLatin1(NomeClienteLegado());
    // Where the password was read, in words, for a refused login; never the
    // password itself.
    QString origemPassword{};
};
