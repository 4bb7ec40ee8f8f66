#include "relatorio/ImpressoesDigitais.h"

#include "payload/Payload.h"
#include "shell/Windows1252.h"

#include <QCryptographicHash>

namespace {

QString Sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

QString Sha256Script()
{
    return Sha256(CarregarRecursoTexto(QStringLiteral("script_sql")));
}

QString Sha256Procedimento()
{
    return Sha256(ParaWindows1252(TextoProcedimentoV_IRS2_DO_SEL()));
}
