#include "db/MensagemCliente.h"

#include "shell/Windows1252.h"

#include <QStringDecoder>

QString TextoMensagemCliente(const QByteArray& linha, bool nomeFicheiroUtf8)
{
    if (nomeFicheiroUtf8) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString texto = utf8.decode(linha);
        if (!utf8.hasError())
            return texto;
    }
    return DeWindows1252(linha);
}
