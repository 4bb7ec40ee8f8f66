#pragma once

#include <QString>
#include <QStringList>

// What one update run is asked to do, by whichever front end asks it.
struct PedidoAtualizacao {
    QStringList bases;   // the databases, in the order they are updated
    bool sobrepor = false; // a set found there is replaced
    QString idTabela;    // the set's identifier
    QString pastaCopia;  // a backup of each database into it before its first write; empty: none
};
