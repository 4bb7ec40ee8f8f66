#pragma once

#include <QByteArray>
#include <QString>

// The connection settings that the settings layer fills and the database
// layer attaches with; kept here so that neither layer depends on the other.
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
};
