#pragma once

#include "shell/Erro.h"
#include "shell/TextoVisivel.h"

#include <QStringList>

// A failed call of the client library: the client's own text (the
// fb_interpret lines, one message line each, as TextoVisivel shows them: a
// database's own exception text may hold anything), its SQLCODE and
// SQLSTATE. Never carries the password.
class ErroBD : public Erro {
public:
    ErroBD(const QStringList& linhasCliente, int sqlcode, QString sqlstate)
        : Erro(LinhasVisiveis(linhasCliente)), sqlcode_(sqlcode), sqlstate_(std::move(sqlstate))
    {
    }

    int sqlcode() const { return sqlcode_; }
    const QString& sqlstate() const { return sqlstate_; }

private:
    static QString LinhasVisiveis(QStringList linhas)
    {
        for (QString& linha : linhas)
            linha = TextoVisivel(linha);
        return linhas.join(QStringLiteral("\r\n"));
    }

    int sqlcode_;
    QString sqlstate_;
};
