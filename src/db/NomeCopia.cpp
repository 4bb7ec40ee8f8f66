#include "db/NomeCopia.h"

namespace {

bool Proibido(const QChar c)
{
    return c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c);
}

} // namespace

QString NomeFicheiroCopia(const QString& baseDados, const QDateTime& quando, const int ordem)
{
    qsizetype inicio = 0;
    for (const QChar separador : {u'/', u'\\', u':'})
        inicio = std::max(inicio, baseDados.lastIndexOf(separador) + 1);
    QString nome = baseDados.mid(inicio);
    const qsizetype ponto = nome.lastIndexOf(u'.');
    if (ponto > 0)
        nome.truncate(ponto);
    for (QChar& c : nome)
        if (Proibido(c))
            c = u'_';
    // Nor hidden, nor "..", nor trailing dots or blanks, which Windows drops.
    while (!nome.isEmpty() && (nome.front() == u'.' || nome.front() == u' '))
        nome.remove(0, 1);
    while (!nome.isEmpty() && (nome.back() == u'.' || nome.back() == u' '))
        nome.chop(1);
    if (nome.isEmpty())
        nome = QStringLiteral("base");
    nome += QLatin1Char('-') + quando.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (ordem > 1)
        nome += QLatin1Char('-') + QString::number(ordem);
    return nome + QStringLiteral(".fbk");
}
