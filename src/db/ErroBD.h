#pragma once

#include "Erro.h"

// A failed call of the client library: the client's own text (the
// fb_interpret lines), its SQLCODE and SQLSTATE. Never carries the password.
class ErroBD : public Erro {
public:
    ErroBD(QString mensagem, int sqlcode, QString sqlstate)
        : Erro(std::move(mensagem)), sqlcode_(sqlcode), sqlstate_(std::move(sqlstate))
    {
    }

    int sqlcode() const { return sqlcode_; }
    const QString& sqlstate() const { return sqlstate_; }

private:
    int sqlcode_;
    QString sqlstate_;
};
