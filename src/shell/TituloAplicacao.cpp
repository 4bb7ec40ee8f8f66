#include "shell/TituloAplicacao.h"

#include <QCoreApplication>
#include <optional>

namespace {
std::optional<QString> titulo;
}

QString TituloAplicacao()
{
    return titulo ? *titulo : QCoreApplication::applicationName();
}

void DefinirTituloAplicacao(const QString& novo)
{
    titulo = novo;
}
