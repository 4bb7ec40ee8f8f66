#include "settings/ConteudoRegisto.h"

#include "shell/Segredo.h"

#include <QStringList>
#include <utility>

namespace {

constexpr qsizetype kRaiz = 0;

// Case-folded, without empty parts: "Software\\NTQ\\" and "SOFTWARE\NTQ" are
// the same key.
QStringList Partes(const QString& caminho)
{
    return caminho.toCaseFolded().split(u'\\', Qt::SkipEmptyParts);
}

} // namespace

const ValorRegisto* ChaveFicheiro::Valor(const QString& nome) const
{
    const auto encontrado = valores_.constFind(nome.toCaseFolded());
    return encontrado == valores_.cend() ? nullptr : &encontrado.value();
}

void ChaveFicheiro::DefinirValor(const QString& nome, const ValorRegisto& valor)
{
    valores_.insert(nome.toCaseFolded(), valor);
}

void ChaveFicheiro::ApagarValor(const QString& nome)
{
    QString texto = valores_.take(nome.toCaseFolded()).texto;
    ApagarSegredo(texto);
}

ConteudoRegisto::ConteudoRegisto() : chaves_(1) {}

const ConteudoRegisto::Indice* ConteudoRegisto::Subchave(Indice pai, const QString& nome) const
{
    const auto encontrada = subchaves_.constFind({pai, nome});
    return encontrada == subchaves_.cend() ? nullptr : &encontrada.value();
}

ChaveFicheiro& ConteudoRegisto::CriarChave(const QString& caminho)
{
    Indice atual = kRaiz;
    for (const QString& parte : Partes(caminho)) {
        if (const Indice* existente = Subchave(atual, parte)) {
            atual = *existente;
        } else {
            chaves_.emplace_back();
            atual = subchaves_.insert({atual, parte}, static_cast<Indice>(chaves_.size() - 1)).value();
        }
    }
    return chaves_[static_cast<std::size_t>(atual)];
}

void ConteudoRegisto::ApagarChave(const QString& caminho)
{
    const QStringList partes = Partes(caminho);
    if (partes.isEmpty()) {
        *this = ConteudoRegisto();
        return;
    }
    Indice pai = kRaiz;
    for (qsizetype i = 0; i + 1 < partes.size(); ++i) {
        const Indice* proxima = Subchave(pai, partes[i]);
        if (proxima == nullptr)
            return;
        pai = *proxima;
    }
    subchaves_.remove({pai, partes.back()});
}

const ChaveFicheiro* ConteudoRegisto::Chave(const QString& caminho) const
{
    Indice atual = kRaiz;
    for (const QString& parte : Partes(caminho)) {
        const Indice* proxima = Subchave(atual, parte);
        if (proxima == nullptr)
            return nullptr;
        atual = *proxima;
    }
    return &chaves_[static_cast<std::size_t>(atual)];
}

ChaveFicheiro* ConteudoRegisto::Chave(const QString& caminho)
{
    return const_cast<ChaveFicheiro*>(std::as_const(*this).Chave(caminho));
}
