#include "db/VersaoMotor.h"

#include <QRegularExpression>

std::optional<QString> VersaoDoMotor(QByteArrayView valor)
{
    if (valor.size() < 2 || valor[0] == 0)
        return std::nullopt;
    const auto comprimento = static_cast<unsigned char>(valor[1]);
    if (2 + comprimento > valor.size())
        return std::nullopt;
    // Platform, kind of build, then major.minor.release.build: ENGINE_VERSION
    // is the first three.
    static const QRegularExpression forma(QStringLiteral("^[A-Z0-9]{2}-[A-Z](\\d+\\.\\d+\\.\\d+)\\.\\d+(?: |$)"));
    const QRegularExpressionMatch lida = forma.match(QString::fromLatin1(valor.sliced(2, comprimento)));
    if (!lida.hasMatch())
        return std::nullopt;
    return lida.captured(1);
}
