#include "settings/TextoFicheiro.h"

#include "settings/FormatoInvalido.h"
#include "shell/Segredo.h"
#include "shell/Windows1252.h"

#include <QStringDecoder>
#include <optional>

namespace {

const QByteArray kMarcaUtf16 = QByteArrayLiteral("\xFF\xFE");
const QByteArray kMarcaUtf8 = QByteArrayLiteral("\xEF\xBB\xBF");

// A surrogate out of its pair, or an odd last byte, breaks the file.
QString DeFicheiroUtf16LE(const QByteArray& bytes)
{
    const QByteArrayView corpo = QByteArrayView(bytes).sliced(kMarcaUtf16.size());
    const QString texto = DeUtf16LE(corpo);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            ++i;
        else if (texto[i].isSurrogate())
            throw FormatoInvalido(LinhaEm(texto, i));
    }
    if (corpo.size() % 2 != 0)
        throw FormatoInvalido(LinhaEm(texto, texto.size()));
    return texto;
}

// Decoded line by line so that a fault names its line: line-end bytes never
// occur inside a UTF-8 sequence. Null when the bytes are not UTF-8.
std::optional<QString> DeUtf8(QByteArrayView bytes, int& linhaInvalida)
{
    QString texto;
    texto.reserve(bytes.size());
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        qsizetype fim = inicio;
        while (fim < bytes.size() && bytes[fim] != '\n' && bytes[fim] != '\r')
            ++fim;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString linha = decoder(bytes.sliced(inicio, fim - inicio));
        const ApagarAoSair apagarLinha(linha);
        if (decoder.hasError()) {
            linhaInvalida = LinhaEm(texto, texto.size());
            return std::nullopt;
        }
        texto += linha;
        if (fim < bytes.size())
            texto += QLatin1Char(bytes[fim++]);
        inicio = fim;
    }
    return texto;
}

} // namespace

QString DeUtf16LE(QByteArrayView bytes)
{
    QString texto(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        texto[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return texto;
}

std::vector<QStringView> DividirLinhas(QStringView texto)
{
    std::vector<QStringView> linhas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] != u'\r' && texto[i] != u'\n')
            continue;
        linhas.push_back(texto.sliced(inicio, i - inicio));
        if (texto[i] == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < texto.size())
        linhas.push_back(texto.sliced(inicio));
    return linhas;
}

int LinhaEm(QStringView texto, qsizetype fim)
{
    int linha = 1;
    for (qsizetype i = 0; i < fim; ++i) {
        if (texto[i] == u'\n' && (i == 0 || texto[i - 1] != u'\r'))
            ++linha;
        else if (texto[i] == u'\r')
            ++linha;
    }
    return linha;
}

QString TextoDeFicheiro(const QByteArray& bytes, bool windows1252)
{
    if (bytes.startsWith(kMarcaUtf16))
        return DeFicheiroUtf16LE(bytes);
    int linhaInvalida = 0;
    if (bytes.startsWith(kMarcaUtf8)) {
        if (auto texto = DeUtf8(QByteArrayView(bytes).sliced(kMarcaUtf8.size()), linhaInvalida))
            return *texto;
        throw FormatoInvalido(linhaInvalida);
    }
    if (auto texto = DeUtf8(bytes, linhaInvalida))
        return *texto;
    if (!windows1252)
        throw FormatoInvalido(linhaInvalida);
    return DeWindows1252(bytes);
}
