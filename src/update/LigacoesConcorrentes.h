#pragma once

#include <QList>
#include <QString>

class Consulta;

// Who else is attached to the database under update, through qryGeral in
// its transaction; read-only, as a pre-flight check may ask.

// Another attachment to the same database, as MON$ATTACHMENTS shows it. A
// user other than SYSDBA or the database's owner sees only their own.
struct LigacaoConcorrente {
    QString utilizador;
    QString endereco; // remote address; empty for an embedded attachment
    QString processo; // remote process, as the other client reports it
};

// Every user attachment but this one.
QList<LigacaoConcorrente> LerLigacoesConcorrentes(Consulta& qryGeral);

// Whether this attachment's user sees every attachment in
// MON$ATTACHMENTS: SYSDBA, the database's owner, or with the role
// RDB$ADMIN.
bool VeTodasAsLigacoes(Consulta& qryGeral);

// "utilizador SYSDBA, endereço 127.0.0.1/34990, processo /usr/bin/isql-fb",
// each as TextoVisivel shows it: any client names its own process.
QString DescreverLigacao(const LigacaoConcorrente& ligacao);
