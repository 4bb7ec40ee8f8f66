#include "shell/TextoVisivel.h"

#include <QStringList>

namespace {

bool Invisivel(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E)
           || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString TextoVisivel(QStringView texto)
{
    QString visivel = texto.toString();
    for (QChar& c : visivel)
        if (Invisivel(c.unicode()))
            c = kMarcaInvisivel;
    return visivel;
}

QString MensagemVisivel(const QString& mensagem)
{
    QStringList linhas = mensagem.split(QStringLiteral("\r\n"));
    for (QString& linha : linhas)
        linha = TextoVisivel(linha);
    return linhas.join(QStringLiteral("\r\n"));
}
