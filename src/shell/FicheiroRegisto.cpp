#include "shell/FicheiroRegisto.h"

#include "shell/Erro.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

#ifdef _WIN32
const QByteArray kFimLinha = QByteArrayLiteral("\r\n");
#else
const QByteArray kFimLinha = QByteArrayLiteral("\n");
#endif

[[noreturn]] void Falhar(const QString& caminho, const QString& razao)
{
    throw Erro(QString::fromUtf8("Não foi possível guardar o registo em [%1]: %2")
                   .arg(QDir::toNativeSeparators(caminho), razao));
}

} // namespace

QByteArray TextoFicheiroRegisto(const QStringList& linhas)
{
    QByteArray texto;
    for (const QString& linha : linhas)
        texto += linha.toUtf8() + kFimLinha;
    return texto;
}

QString NomeFicheiroRegisto(const QDateTime& quando)
{
    return QStringLiteral("atualizar-irs-%1.log")
        .arg(quando.toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

void GuardarFicheiroRegisto(const QString& caminho, const QStringList& linhas)
{
    GuardarFicheiroRegisto(caminho, TextoFicheiroRegisto(linhas));
}

void GuardarFicheiroRegisto(const QString& caminho, const QByteArray& conteudo)
{
    // Whole or not at all: a failure leaves the file that was there.
    QSaveFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::WriteOnly) || ficheiro.write(conteudo) != conteudo.size() || !ficheiro.commit())
        Falhar(caminho, ficheiro.errorString());
}

QString GuardarNovoFicheiroRegisto(const QString& pasta, const QStringList& linhas, const QDateTime& quando)
{
    if (!QDir().mkpath(pasta))
        Falhar(pasta, QString::fromUtf8("a pasta não existe e não pôde ser criada"));
    const QString nome = NomeFicheiroRegisto(quando);
    const QByteArray texto = TextoFicheiroRegisto(linhas);
    for (int n = 1;; ++n) {
        const QString caminho =
            QDir(pasta).filePath(n == 1 ? nome : nome.chopped(4) + QStringLiteral("-%1.log").arg(n));
        QFile ficheiro(caminho);
        // NewOnly: the check and the creation are one step, so a file made
        // meanwhile by another run is not replaced.
        if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (ficheiro.exists() && n < 1000)
                continue;
            Falhar(caminho, ficheiro.errorString());
        }
        if (ficheiro.write(texto) != texto.size() || !ficheiro.flush()) {
            const QString razao = ficheiro.errorString();
            ficheiro.remove();
            Falhar(caminho, razao);
        }
        return caminho;
    }
}
