#pragma once

#include <QByteArray>
#include <QString>

// The connection settings: this layer fills them from the product's keys,
// the database layer, above it, attaches with them.
enum class Protocolo { cpLocal, cpNetBEUI, cpTCP_IP, cpNovell };

// psNotSecure: the password stays in memory for every attachment and is
// written nowhere.
enum class ModoPassword { psNone, psNotSecure };

struct ParametrosLigacao {
    QString utilizador;
    QByteArray password; // Windows-1252 bytes, handed to the attachment as they are
    QString papel;
    ModoPassword modoPassword = ModoPassword::psNone;
    QString servidor;
    Protocolo protocolo = Protocolo::cpLocal;
    // How long a remote attachment may take to reach the server; 0 leaves
    // it to the client.
    int tempoLimiteSegundos = 0;
};
