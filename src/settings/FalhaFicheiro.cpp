#include "settings/FalhaFicheiro.h"

#include <QDir>

namespace {

Erro Montar(const QString& contexto, const QString& caminho, const QString& motivo)
{
    return Erro(QStringLiteral("%1 [%2]: %3.").arg(contexto, QDir::toNativeSeparators(caminho), motivo));
}

} // namespace

// A folder, a FIFO or a loop of links is a file the tool may not read, and is
// said as a refusal is.
Erro ErroDeFicheiro(const QString& contexto, const QString& caminho, LeituraFicheiro leitura)
{
    if (leitura == LeituraFicheiro::Excessivo)
        return Montar(contexto, caminho,
                      QStringLiteral("formato inválido (mais de %1 MiB)").arg(kTamanhoMaximoFicheiro / (1024 * 1024)));
    return ErroDeFicheiroRecusado(contexto, caminho);
}

Erro ErroDeFicheiro(const QString& contexto, const QString& caminho, const FormatoInvalido& falha)
{
    return Montar(contexto, caminho, QStringLiteral("formato inválido na linha %1").arg(falha.linha()));
}

Erro ErroDeFicheiroRecusado(const QString& contexto, const QString& caminho)
{
    return Montar(contexto, caminho, QStringLiteral("Acesso negado"));
}
