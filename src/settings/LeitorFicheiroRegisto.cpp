#include "LeitorFicheiroRegisto.h"

#include "FormatoInvalido.h"
#include "TextoFicheiro.h"
#include "Windows1252.h"

#include <optional>
#include <vector>

namespace {

bool Branco(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView SemBrancosAEsquerda(QStringView texto)
{
    while (!texto.isEmpty() && Branco(texto.front()))
        texto = texto.sliced(1);
    return texto;
}

QStringView SemBrancosADireita(QStringView texto)
{
    while (!texto.isEmpty() && Branco(texto.back()))
        texto.chop(1);
    return texto;
}

int DigitoHex(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Null unless `texto` is 1 to `maximo` hex digits.
std::optional<quint32> NumeroHex(QStringView texto, qsizetype maximo)
{
    if (texto.isEmpty() || texto.size() > maximo)
        return std::nullopt;
    quint32 numero = 0;
    for (const QChar c : texto) {
        const int digito = DigitoHex(c);
        if (digito < 0)
            return std::nullopt;
        numero = numero << 4 | static_cast<quint32>(digito);
    }
    return numero;
}

class Cursor {
public:
    explicit Cursor(QStringView texto) : texto_(texto) {}
    bool Fim() const { return pos_ >= texto_.size(); }
    QChar Atual() const { return Fim() ? QChar() : texto_[pos_]; }
    QChar Tomar() { return texto_[pos_++]; }
    bool Consumir(QChar c)
    {
        if (Fim() || texto_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    bool ConsumirSemCaso(QStringView prefixo)
    {
        if (!Resto().startsWith(prefixo, Qt::CaseInsensitive))
            return false;
        pos_ += prefixo.size();
        return true;
    }
    void SaltarBrancos()
    {
        while (!Fim() && Branco(texto_[pos_]))
            ++pos_;
    }
    QStringView Resto() const { return texto_.sliced(pos_); }
    void Avancar(qsizetype n) { pos_ += n; }

private:
    QStringView texto_;
    qsizetype pos_ = 0;
};

class Leitor {
public:
    Leitor(const QString& texto, const QString& raiz) : linhas_(DividirLinhas(texto)), raiz_(raiz) {}

    ConteudoRegisto Ler()
    {
        LerCabecalho();
        QStringView linha;
        while (ProximaLinha(linha)) {
            if (linha.startsWith(u';'))
                continue;
            if (linha.startsWith(u'['))
                LerSeccao(linha);
            else
                LerAtribuicao(linha);
        }
        return std::move(conteudo_);
    }

private:
    enum class Seccao { Nenhuma, Ignorada, Chave };

    [[noreturn]] void Falhar() const { throw FormatoInvalido(numero_); }

    // The next line that is not blank, without its leading blanks.
    bool ProximaLinha(QStringView& linha)
    {
        while (proxima_ < linhas_.size()) {
            numero_ = static_cast<int>(++proxima_);
            linha = SemBrancosAEsquerda(linhas_[proxima_ - 1]);
            if (!linha.isEmpty())
                return true;
        }
        return false;
    }

    void LerCabecalho()
    {
        QStringView linha;
        if (!ProximaLinha(linha))
            Falhar();
        linha = SemBrancosADireita(linha);
        if (linha == u"REGEDIT4")
            regedit4_ = true;
        else if (linha != u"Windows Registry Editor Version 5.00")
            Falhar();
    }

    void LerSeccao(QStringView linha)
    {
        linha = SemBrancosADireita(linha);
        if (!linha.endsWith(u']'))
            Falhar();
        QStringView nome = linha.sliced(1, linha.size() - 2);
        const bool apagar = nome.startsWith(u'-');
        if (apagar)
            nome = nome.sliced(1);
        const qsizetype separador = nome.indexOf(u'\\');
        const QStringView nomeRaiz = separador < 0 ? nome : nome.first(separador);
        if (nomeRaiz.compare(raiz_, Qt::CaseInsensitive) != 0) {
            seccao_ = Seccao::Ignorada;
            return;
        }
        const QString caminho = separador < 0 ? QString() : nome.sliced(separador + 1).toString();
        if (apagar) {
            conteudo_.ApagarChave(caminho);
            seccao_ = Seccao::Ignorada;
        } else {
            conteudo_.CriarChave(caminho);
            seccao_ = Seccao::Chave;
            chave_ = caminho;
        }
    }

    void LerAtribuicao(QStringView linha)
    {
        if (seccao_ == Seccao::Nenhuma)
            Falhar();
        Cursor cursor(linha);
        QString nome;
        if (!cursor.Consumir(u'@')) {
            if (cursor.Atual() != u'"')
                Falhar();
            nome = LerCadeia(cursor);
        }
        cursor.SaltarBrancos();
        if (!cursor.Consumir(u'='))
            Falhar();
        cursor.SaltarBrancos();

        std::optional<ValorRegisto> valor; // none: the value is deleted
        if (cursor.Atual() == u'"') {
            valor = ValorRegisto{ValorRegisto::Tipo::Texto, LerCadeia(cursor)};
            FimDaLinha(cursor);
        } else if (cursor.Consumir(u'-')) {
            FimDaLinha(cursor);
        } else if (cursor.ConsumirSemCaso(u"dword:")) {
            if (!NumeroHex(SemBrancosADireita(cursor.Resto()), 8))
                Falhar();
            valor = ValorRegisto{ValorRegisto::Tipo::OutroTipo, {}};
        } else if (cursor.ConsumirSemCaso(u"hex")) {
            valor = LerHex(cursor);
        } else {
            Falhar();
        }

        if (seccao_ != Seccao::Chave)
            return;
        if (valor)
            conteudo_.DefinirValor(chave_, nome, *valor);
        else
            conteudo_.ApagarValor(chave_, nome);
    }

    void FimDaLinha(Cursor& cursor) const
    {
        cursor.SaltarBrancos();
        if (!cursor.Fim())
            Falhar();
    }

    // Between quotes; only \\ and \" are escapes.
    QString LerCadeia(Cursor& cursor) const
    {
        cursor.Tomar();
        QString texto;
        while (!cursor.Fim()) {
            const QChar c = cursor.Tomar();
            if (c == u'"')
                return texto;
            if (c == u'\\' && (cursor.Atual() == u'\\' || cursor.Atual() == u'"'))
                texto.append(cursor.Tomar());
            else
                texto.append(c);
        }
        Falhar();
    }

    // After "hex": an optional "(type)", a colon and the bytes.
    ValorRegisto LerHex(Cursor& cursor)
    {
        std::optional<quint32> tipo;
        if (cursor.Consumir(u'(')) {
            const QStringView resto = cursor.Resto();
            const qsizetype fecho = resto.indexOf(u')');
            if (fecho < 0 || !(tipo = NumeroHex(resto.first(fecho), 8)))
                Falhar();
            cursor.Avancar(fecho + 1);
        }
        if (!cursor.Consumir(u':'))
            Falhar();
        const QByteArray bytes = LerBytes(cursor.Resto());
        // 1 is a plain string, 2 an expandable one; every other type is not text.
        if (tipo == 1u || tipo == 2u)
            return {ValorRegisto::Tipo::Texto, TextoDeBytes(bytes)};
        return {ValorRegisto::Tipo::OutroTipo, {}};
    }

    // Comma-separated byte pairs; a trailing backslash carries on to the next
    // line that is not blank.
    QByteArray LerBytes(QStringView resto)
    {
        QByteArray bytes;
        for (;;) {
            resto = SemBrancosADireita(resto);
            const bool continua = resto.endsWith(u'\\');
            if (continua)
                resto.chop(1);
            const QList<QStringView> partes = resto.split(u',');
            for (qsizetype k = 0; k < partes.size(); ++k) {
                const QStringView parte = SemBrancosADireita(SemBrancosAEsquerda(partes[k]));
                if (parte.isEmpty() && k + 1 == partes.size())
                    continue;
                const auto byte = NumeroHex(parte, 2);
                if (!byte)
                    Falhar();
                bytes.append(static_cast<char>(*byte));
            }
            if (!continua)
                return bytes;
            if (!ProximaLinha(resto))
                Falhar();
        }
    }

    // UTF-16LE in version 5, Windows-1252 in REGEDIT4; up to the first NUL, as
    // the registry's own string reading does. An odd last byte is no character.
    QString TextoDeBytes(const QByteArray& bytes) const
    {
        if (regedit4_) {
            const qsizetype nulo = bytes.indexOf('\0');
            return DeWindows1252(nulo < 0 ? bytes : bytes.first(nulo));
        }
        QString texto;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const char16_t unidade = static_cast<char16_t>(
                static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
            if (unidade == 0)
                break;
            texto.append(QChar(unidade));
        }
        return texto;
    }

    std::vector<QStringView> linhas_;
    std::size_t proxima_ = 0;
    int numero_ = 1;
    QString raiz_;
    bool regedit4_ = false;
    Seccao seccao_ = Seccao::Nenhuma;
    QString chave_;
    ConteudoRegisto conteudo_;
};

} // namespace

ConteudoRegisto LerFicheiroRegisto(const QByteArray& bytes, const QString& raiz)
{
    const QString texto = TextoDeFicheiro(bytes);
    return Leitor(texto, raiz).Ler();
}
