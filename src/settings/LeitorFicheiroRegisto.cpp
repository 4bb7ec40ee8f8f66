#include "settings/LeitorFicheiroRegisto.h"

#include "settings/FormatoInvalido.h"
#include "settings/TextoFicheiro.h"
#include "shell/Segredo.h"
#include "shell/Windows1252.h"

#include <optional>
#include <utility>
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

// As the registry's own string reading does.
QString AteAoNulo(QString texto)
{
    const qsizetype nulo = texto.indexOf(QChar());
    if (nulo >= 0)
        texto.truncate(nulo);
    return texto;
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
            chave_ = &conteudo_.CriarChave(caminho);
            seccao_ = Seccao::Chave;
        }
    }

    // A fault after a string that ran over several lines names the line where
    // the value began: a missing closing quote is the likely cause.
    void LerAtribuicao(QStringView linha)
    {
        const int inicio = numero_;
        const auto falharNoInicio = [inicio]() { throw FormatoInvalido(inicio); };
        if (seccao_ == Seccao::Nenhuma)
            falharNoInicio();
        Cursor cursor(linha);
        QString nome;
        if (!cursor.Consumir(u'@')) {
            if (cursor.Atual() != u'"')
                falharNoInicio();
            nome = LerCadeia(cursor);
        }
        cursor.SaltarBrancos();
        if (!cursor.Consumir(u'='))
            falharNoInicio();
        cursor.SaltarBrancos();

        std::optional<ValorRegisto> valor; // none: the value is deleted
        if (cursor.Atual() == u'"') {
            valor = ValorRegisto{ValorRegisto::Tipo::Texto, LerCadeia(cursor)};
            if (!FimDaLinha(cursor))
                falharNoInicio();
        } else if (cursor.Consumir(u'-')) {
            if (!FimDaLinha(cursor))
                falharNoInicio();
        } else if (cursor.ConsumirSemCaso(u"dword:")) {
            if (!NumeroHex(SemBrancosADireita(cursor.Resto()), 8))
                falharNoInicio();
            valor = ValorRegisto{ValorRegisto::Tipo::OutroTipo, {}};
        } else if (cursor.ConsumirSemCaso(u"hex")) {
            valor = LerHex(cursor);
        } else {
            falharNoInicio();
        }

        if (seccao_ != Seccao::Chave)
            return;
        if (valor)
            chave_->DefinirValor(nome, *valor);
        else
            chave_->ApagarValor(nome);
    }

    static bool FimDaLinha(Cursor& cursor)
    {
        cursor.SaltarBrancos();
        return cursor.Fim();
    }

    // Between quotes. The escapes are those Wine's regedit writes (\\, \",
    // \n, \r) and \0; any other backslash stands for itself, as in a path
    // written by hand. A raw line end inside the quotes belongs to the text,
    // exactly as written.
    QString LerCadeia(Cursor& cursor)
    {
        const int inicio = numero_;
        cursor.Tomar();
        QString texto;
        // Outgrown buffers would keep copies of a secret value.
        texto.reserve(cursor.Resto().size());
        for (;;) {
            if (cursor.Fim()) {
                if (proxima_ >= linhas_.size())
                    throw FormatoInvalido(inicio);
                const QStringView seguinte = linhas_[proxima_];
                texto.append(QStringView(cursor.Resto().data(), seguinte.data()));
                numero_ = static_cast<int>(++proxima_);
                cursor = Cursor(seguinte);
                continue;
            }
            const QChar c = cursor.Tomar();
            if (c == u'"')
                break;
            if (c != u'\\' || cursor.Fim()) {
                texto.append(c);
                continue;
            }
            switch (cursor.Atual().unicode()) {
            case u'\\':
            case u'"':
                texto.append(cursor.Tomar());
                break;
            case u'n':
                cursor.Tomar();
                texto.append(u'\n');
                break;
            case u'r':
                cursor.Tomar();
                texto.append(u'\r');
                break;
            case u'0':
                cursor.Tomar();
                texto.append(QChar());
                break;
            default:
                texto.append(c);
            }
        }
        return AteAoNulo(std::move(texto));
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
        QByteArray bytes = LerBytes(cursor.Resto());
        const ApagarAoSair apagarBytes(bytes);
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

    // UTF-16LE in version 5, Windows-1252 in REGEDIT4.
    QString TextoDeBytes(const QByteArray& bytes) const
    {
        return AteAoNulo(regedit4_ ? DeWindows1252(bytes) : DeUtf16LE(bytes));
    }

    std::vector<QStringView> linhas_;
    std::size_t proxima_ = 0;
    int numero_ = 1;
    QString raiz_;
    bool regedit4_ = false;
    Seccao seccao_ = Seccao::Nenhuma;
    ChaveFicheiro* chave_ = nullptr;
    ConteudoRegisto conteudo_;
};

} // namespace

namespace {

// REGEDIT4 is the ANSI format: only a file that says so is read as
// Windows-1252. A version 5 file that is not UTF-8 would otherwise be
// misread whole, and its keys not found.
bool DeclaraRegedit4(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == ' ' || bytes[i] == '\t'))
        ++i;
    const QByteArrayView cabecalho("REGEDIT4");
    if (!bytes.sliced(i).startsWith(cabecalho))
        return false;
    for (i += cabecalho.size(); i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n'; ++i)
        if (bytes[i] != ' ' && bytes[i] != '\t')
            return false;
    return true;
}

} // namespace

ConteudoRegisto LerFicheiroRegisto(const QByteArray& bytes, const QString& raiz)
{
    QString texto = TextoDeFicheiro(bytes, DeclaraRegedit4(bytes));
    const ApagarAoSair apagarTexto(texto);
    return Leitor(texto, raiz).Ler();
}
