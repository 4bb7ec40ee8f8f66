#include "ConteudoRegisto.h"

#include <QStringList>

namespace {

// Case-folded, without empty parts: "Software\\NTQ\\" and "SOFTWARE\NTQ" are
// the same key.
QString Normalizar(const QString& caminho)
{
    return caminho.split(u'\\', Qt::SkipEmptyParts).join(u'\\').toCaseFolded();
}

} // namespace

const ValorRegisto* ChaveFicheiro::Valor(const QString& nome) const
{
    const auto encontrado = valores.constFind(nome.toCaseFolded());
    return encontrado == valores.cend() ? nullptr : &encontrado.value();
}

void ConteudoRegisto::CriarChave(const QString& caminho)
{
    const auto criar = [this](const QString& chave) {
        if (!chaves_.contains(chave))
            chaves_.insert(chave, ChaveFicheiro{});
    };
    const QString chave = Normalizar(caminho);
    criar(chave);
    for (qsizetype i = chave.indexOf(u'\\'); i >= 0; i = chave.indexOf(u'\\', i + 1))
        criar(chave.left(i));
}

void ConteudoRegisto::ApagarChave(const QString& caminho)
{
    const QString chave = Normalizar(caminho);
    const QString prefixo = chave.isEmpty() ? QString() : chave + u'\\';
    for (auto i = chaves_.begin(); i != chaves_.end();) {
        if (i.key() == chave || i.key().startsWith(prefixo))
            i = chaves_.erase(i);
        else
            ++i;
    }
}

void ConteudoRegisto::DefinirValor(const QString& chave, const QString& nome, const ValorRegisto& valor)
{
    CriarChave(chave);
    chaves_[Normalizar(chave)].valores.insert(nome.toCaseFolded(), valor);
}

void ConteudoRegisto::ApagarValor(const QString& chave, const QString& nome)
{
    const auto encontrada = chaves_.find(Normalizar(chave));
    if (encontrada != chaves_.end())
        encontrada->valores.remove(nome.toCaseFolded());
}

const ChaveFicheiro* ConteudoRegisto::Chave(const QString& caminho) const
{
    const auto encontrada = chaves_.constFind(Normalizar(caminho));
    return encontrada == chaves_.cend() ? nullptr : &encontrada.value();
}
