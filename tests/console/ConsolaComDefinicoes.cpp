/*
 * Puts a copy of the console program and a settings file in a temporary folder, then runs that
 * copy and returns its exit status, output lines and error text.
 */
#include "ConsolaComDefinicoes.h"

#include <QFile>
#include <QProcess>

ConsolaComDefinicoes::ConsolaComDefinicoes(const QByteArray& seccaoConsola)
{
    QFile::copy(QStringLiteral(CONSOLA), programa);
    QFile original(FicheiroFerramentaDaConsola());
    QFile copia(pasta.filePath(QStringLiteral("atualizar-irs.ini")));
    if (!original.open(QIODevice::ReadOnly) || !copia.open(QIODevice::WriteOnly))
        return;
    // The shipped file's other sections, and this one in place of its own.
    QByteArray texto = original.readAll();
    // The cut runs to the end of the text, so [Consola] has to be the last section for the others
    // to survive.
    if (const qsizetype consola = texto.indexOf("[Consola]"); consola >= 0)
        texto.truncate(consola);
    copia.write(texto + "\n[Consola]\n" + seccaoConsola + "\n");
}

SaidaConsola ConsolaComDefinicoes::Correr(const QStringList& argumentos) const
{
    QProcess processo;
    processo.start(programa, argumentos);
    processo.waitForFinished(120000);
    SaidaConsola saida;
    // A crash gives -1, which no normal exit status can be.
    saida.estado = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    saida.saida = QString::fromUtf8(processo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    saida.erros = QString::fromUtf8(processo.readAllStandardError());
    return saida;
}
