#pragma once

#include "shell/Erro.h"
#include "shell/TextoVisivel.h"

#include <QList>
#include <QStringList>

// A failed call of the client library: the client's own text (the
// fb_interpret lines, one message line each, as TextoVisivel shows them: a
// database's own exception text may hold anything), its SQLCODE and
// SQLSTATE, and its error codes (the status vector's, the primary first:
// they tell a lock conflict from a deadlock where SQLSTATE 40001 does not).
// Never carries the password.
class ErroBD : public Erro {
public:
    ErroBD(const QStringList& linhasCliente, int sqlcode, QString sqlstate, QList<qint64> codigos)
        : Erro(LinhasVisiveis(linhasCliente)),
          sqlcode_(sqlcode),
          sqlstate_(std::move(sqlstate)),
          codigos_(std::move(codigos))
    {
    }

    int sqlcode() const { return sqlcode_; }
    const QString& sqlstate() const { return sqlstate_; }
    // The primary code; 0 when there is none.
    qint64 codigo() const { return codigos_.isEmpty() ? 0 : codigos_.first(); }
    const QList<qint64>& codigos() const { return codigos_; }
    // A lock another transaction holds: "lock conflict", or "lock time-out"
    // after a wait; not a deadlock or an update conflict.
    bool ConflitoDeBloqueio() const;
    // An object another transaction holds or has changed and not yet
    // committed: a lock conflict, the object in use, or its metadata row
    // in an update conflict.
    bool ObjetoPresoPorOutraTransacao() const;

private:
    static QString LinhasVisiveis(QStringList linhas)
    {
        for (QString& linha : linhas)
            linha = TextoVisivel(linha);
        return linhas.join(QStringLiteral("\r\n"));
    }

    int sqlcode_;
    QString sqlstate_;
    QList<qint64> codigos_;
};
