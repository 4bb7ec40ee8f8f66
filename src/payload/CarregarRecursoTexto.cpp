#include "payload/Payload.h"

#include "shell/Erro.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

const QString kPastaTexto = QStringLiteral(":/TEXT");

} // namespace

// At global scope: Q_INIT_RESOURCE declares the registration function where
// it stands, and that function lives outside every namespace.
static void RegistarRecursos()
{
    static const bool registados = [] {
        Q_INIT_RESOURCE(payload);
        return true;
    }();
    Q_UNUSED(registados);
}

QByteArray CarregarRecursoTexto(const QString& nome)
{
    RegistarRecursos();
    const QString falha = QStringLiteral("Não foi possível carregar o recurso \"%1\" do tipo TEXT.").arg(nome);

    const QStringList existentes = QDir(kPastaTexto).entryList(QDir::Files);
    const auto encontrado = std::find_if(existentes.begin(), existentes.end(), [&nome](const QString& existente) {
        return existente.compare(nome, Qt::CaseInsensitive) == 0;
    });
    if (nome.isEmpty() || encontrado == existentes.end())
        throw Erro(falha);

    QFile recurso(kPastaTexto + QLatin1Char('/') + *encontrado);
    if (!recurso.open(QIODevice::ReadOnly))
        throw Erro(falha);
    return recurso.readAll();
}
