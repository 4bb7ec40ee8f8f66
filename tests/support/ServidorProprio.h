#pragma once

#include "BasePayroll.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

// A test server of the test's own (scripts/firebird-test-server, named by
// SCRIPT_SERVIDOR_TESTE), which it may stop (SIGSTOP: a hung machine, a
// frozen VM) and let go on; stopped and removed at the end.
class ServidorProprio {
public:
    ServidorProprio()
    {
        for (const QString& linha : Script(QStringLiteral("start"), &arranque_).split(u'\n')) {
            const QString valor = linha.section(u'=', 1);
            if (linha.startsWith(QStringLiteral("export FB_TESTE_SERVIDOR=")))
                servidor.servidor = valor;
            else if (linha.startsWith(QStringLiteral("export FB_TESTE_PASSWORD=")))
                servidor.password = valor.toLatin1();
            else if (linha.startsWith(QStringLiteral("export FB_TESTE_PASTA=")))
                servidor.pasta = valor;
        }
        QFile ficheiro(pasta_.filePath(QStringLiteral("firebird.pid")));
        if (ficheiro.open(QIODevice::ReadOnly))
            pid_ = static_cast<pid_t>(ficheiro.readAll().trimmed().toLongLong());
    }
    ~ServidorProprio()
    {
        Continuar();
        Script(QStringLiteral("stop"));
    }
    ServidorProprio(const ServidorProprio&) = delete;
    ServidorProprio& operator=(const ServidorProprio&) = delete;

    bool Pronto() const { return pid_ > 0 && !servidor.servidor.isEmpty(); }
    // What the script said on its standard error while starting the server.
    const QString& Arranque() const { return arranque_; }
    void Parar() const { ::kill(pid_, SIGSTOP); }
    void Continuar() const { ::kill(pid_, SIGCONT); }

    ServidorTeste servidor;

private:
    QString Script(const QString& accao, QString* erros = nullptr) const
    {
        QProcess processo;
        processo.start(QStringLiteral(SCRIPT_SERVIDOR_TESTE), {accao, pasta_.path()});
        processo.waitForFinished(60000);
        if (erros != nullptr)
            *erros = QString::fromLocal8Bit(processo.readAllStandardError());
        return QString::fromLocal8Bit(processo.readAllStandardOutput());
    }

    QTemporaryDir pasta_;
    pid_t pid_ = 0;
    QString arranque_;
};
