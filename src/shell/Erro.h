#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one error type of the program: a message for the operator.
class Erro : public std::exception {
public:
    explicit Erro(QString mensagem);

    const QString& mensagem() const noexcept { return mensagem_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString mensagem_;
    QByteArray utf8_;
};

// The message of any exception, as the operator should read it.
QString MensagemDe(const std::exception& erro);
