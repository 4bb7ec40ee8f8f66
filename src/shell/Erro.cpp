#include "shell/Erro.h"

Erro::Erro(QString mensagem) : mensagem_(std::move(mensagem)), utf8_(mensagem_.toUtf8()) {}

QString MensagemDe(const std::exception& erro)
{
    if (const auto* proprio = dynamic_cast<const Erro*>(&erro))
        return proprio->mensagem();
    return QString::fromUtf8(erro.what());
}
