#include "ProcessoConsola.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

SaidaConsola CorrerConsola(const QStringList& argumentos,
                           const std::function<void(qint64 pid, const QString& linha)>& durante,
                           const QMap<QString, QString>& ambiente)
{
    QProcess processo;
    QProcessEnvironment variaveis = QProcessEnvironment::systemEnvironment();
    for (auto i = ambiente.begin(); i != ambiente.end(); ++i)
        variaveis.insert(i.key(), i.value());
    processo.setProcessEnvironment(variaveis);
    processo.start(QStringLiteral(CONSOLA), argumentos);
    if (!processo.waitForStarted())
        throw std::runtime_error("the console program did not start");
    SaidaConsola resultado;
    QByteArray pendente;
    const auto lerLinhas = [&] {
        pendente += processo.readAllStandardOutput();
        for (qsizetype fim = pendente.indexOf('\n'); fim >= 0; fim = pendente.indexOf('\n')) {
            resultado.saida << QString::fromUtf8(pendente.left(fim));
            pendente.remove(0, fim + 1);
            if (durante)
                durante(processo.processId(), resultado.saida.last());
        }
    };
    while (processo.state() != QProcess::NotRunning) {
        processo.waitForReadyRead(100);
        lerLinhas();
    }
    processo.waitForFinished();
    lerLinhas();
    if (!pendente.isEmpty())
        resultado.saida << QString::fromUtf8(pendente);
    resultado.erros = QString::fromUtf8(processo.readAllStandardError());
    resultado.estado = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    return resultado;
}

QString FicheiroFerramentaDaConsola()
{
    return QFileInfo(QStringLiteral(CONSOLA)).dir().filePath(QStringLiteral("atualizar-irs.ini"));
}

QString LinhasDeCaixa(const QString& tipo, QString mensagem)
{
    return tipo + QStringLiteral(": ") + mensagem.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + u'\n';
}
