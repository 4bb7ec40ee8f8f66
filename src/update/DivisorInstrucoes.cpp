#include "update/DivisorInstrucoes.h"

#include "update/Aparar.h"

#include <QStringView>

namespace {

bool CaracterDePalavra(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool Igual(QStringView palavra, QStringView chave)
{
    return palavra.compare(chave, Qt::CaseInsensitive) == 0;
}

// One forward pass over the text; every statement is scanned once.
class Cortador {
public:
    explicit Cortador(const QString& texto) : t_(texto), n_(texto.size()) {}

    QStringList Instrucoes()
    {
        QStringList instrucoes;
        while (i_ < n_) {
            const qsizetype inicio = i_;
            const qsizetype fim = Varrer(Ate::FimDaInstrucao);
            QString instrucao = Aparar(QStringView(t_).sliced(inicio, fim - inicio));
            if (!instrucao.isEmpty())
                instrucoes.append(std::move(instrucao));
        }
        return instrucoes;
    }

private:
    enum class Ate { Terminador, FimDaInstrucao, FimDoBloco };

    // To the next ";" outside parentheses and, for a block, outside its
    // nested blocks; a statement's own AS, outside parentheses, hands the
    // rest to the routine body. Returns where the statement's text ends (its
    // terminator, or the end of the text) and leaves the position past the
    // terminator.
    qsizetype Varrer(Ate ate)
    {
        int parenteses = 0;
        int blocos = ate == Ate::FimDoBloco ? 1 : 0;
        while (i_ < n_) {
            if (SaltarInerte())
                continue;
            const QChar c = t_[i_];
            if (CaracterDePalavra(c)) {
                const QStringView palavra = LerPalavra();
                if (ate == Ate::FimDaInstrucao && parenteses == 0 && Igual(palavra, u"AS"))
                    return CorpoDeRotina();
                if (ate == Ate::FimDoBloco) {
                    if (Igual(palavra, u"BEGIN") || Igual(palavra, u"CASE"))
                        ++blocos;
                    else if (Igual(palavra, u"END") && blocos > 0)
                        --blocos;
                }
                continue;
            }
            if (c == u';' && parenteses == 0 && blocos == 0)
                return Terminar();
            Parentese(c, parenteses);
            ++i_;
        }
        return n_;
    }

    qsizetype CorpoDeRotina()
    {
        for (;;) {
            SaltarBrancosEComentarios();
            if (i_ < n_ && CaracterDePalavra(t_[i_])) {
                const QStringView palavra = LerPalavra();
                if (Igual(palavra, u"BEGIN"))
                    return Varrer(Ate::FimDoBloco);
                if (Igual(palavra, u"DECLARE")) {
                    // The declaration's ";" stays inside the statement.
                    if (Varrer(Ate::Terminador) == n_)
                        return n_;
                    continue;
                }
            }
            return Varrer(Ate::Terminador);
        }
    }

    qsizetype Terminar()
    {
        return i_++;
    }

    static void Parentese(QChar c, int& parenteses)
    {
        if (c == u'(')
            ++parenteses;
        else if (c == u')' && parenteses > 0)
            --parenteses;
    }

    QStringView LerPalavra()
    {
        const qsizetype inicio = i_;
        while (i_ < n_ && CaracterDePalavra(t_[i_]))
            ++i_;
        return QStringView(t_).sliced(inicio, i_ - inicio);
    }

    // Quotes and comments, skipped whole; an unclosed one runs to the end.
    // A doubled quote inside a string closes it and opens the next at once,
    // which scans the same as an escaped quote.
    bool SaltarInerte()
    {
        const QChar c = t_[i_];
        if (c == u'\'' || c == u'"') {
            SaltarAte(QStringView(&c, 1), i_ + 1);
            return true;
        }
        return SaltarComentario();
    }

    bool SaltarComentario()
    {
        if (i_ + 1 >= n_)
            return false;
        if (t_[i_] == u'/' && t_[i_ + 1] == u'*') {
            SaltarAte(u"*/", i_ + 2);
            return true;
        }
        if (t_[i_] == u'-' && t_[i_ + 1] == u'-') {
            SaltarAte(u"\n", i_ + 2);
            return true;
        }
        return false;
    }

    void SaltarBrancosEComentarios()
    {
        while (i_ < n_) {
            if (t_[i_].unicode() < 33 || t_[i_].isSpace())
                ++i_;
            else if (!SaltarComentario())
                return;
        }
    }

    void SaltarAte(QStringView fecho, qsizetype desde)
    {
        const qsizetype encontrado = t_.indexOf(fecho, desde);
        i_ = encontrado < 0 ? n_ : encontrado + fecho.size();
    }

    const QString& t_;
    const qsizetype n_;
    qsizetype i_ = 0;
};

} // namespace

QStringList DividirInstrucoes(const QString& texto)
{
    return Cortador(texto).Instrucoes();
}
