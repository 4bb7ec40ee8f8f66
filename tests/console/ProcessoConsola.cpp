#include "ProcessoConsola.h"

#include "settings/Definicoes.h"
#include "shell/Windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

SaidaConsola CorrerConsola(const QStringList& argumentos,
                           const std::function<void(qint64 pid, const QString& linha)>& durante,
                           const QMap<QString, QString>& ambiente, const std::function<void(qint64 pid)>& aoArrancar)
{
    QProcess processo;
    QProcessEnvironment variaveis = QProcessEnvironment::systemEnvironment();
    for (auto i = ambiente.begin(); i != ambiente.end(); ++i)
        variaveis.insert(i.key(), i.value());
    processo.setProcessEnvironment(variaveis);
    processo.start(QStringLiteral(CONSOLA), argumentos);
    if (!processo.waitForStarted())
        throw std::runtime_error("the console program did not start");
    if (aoArrancar)
        aoArrancar(processo.processId());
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

QByteArray RegistryPorTcp(const QString& caminho, const QString& servidor, const QByteArray& password)
{
    const QByteArray fbp = DecodificarPassword(password, QByteArrayLiteral("KWZ"));
    return QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\r\n"
                          "\"Caminho\"=\"%1\"\r\n\"FBU\"=\"SYSDBA\"\r\n\"FBP\"=\"%2\"\r\n"
                          "\"Servidor\"=\"%3\"\r\n\"Protocolo\"=\"cpTCP_IP\"\r\n")
        .arg(caminho, DeWindows1252(fbp).replace("\\", "\\\\").replace("\"", "\\\""), servidor)
        .toUtf8();
}

QString LinhaDaBase(const QString& caminho)
{
    return QStringLiteral("Base de Dados [%1]").arg(caminho);
}

QStringList SemLinhasDasBases(QStringList linhas, const QStringList& caminhos)
{
    for (const QString& caminho : caminhos)
        linhas.removeAll(LinhaDaBase(caminho));
    return SemResumoDeFalhas(linhas);
}

QStringList SemResumoDeFalhas(QStringList linhas)
{
    const QString titulo = QString::fromUtf8("Bases de Dados que não ficaram completas (");
    for (qsizetype i = 0; i < linhas.size();) {
        if (!linhas[i].startsWith(titulo)) {
            ++i;
            continue;
        }
        linhas.removeAt(i);
        while (i < linhas.size() && (linhas[i].startsWith(QStringLiteral("- ")) || linhas[i].startsWith(titulo)))
            linhas.removeAt(i);
    }
    return linhas;
}

QString SemResumoDeFalhas(const QString& erros)
{
    const QStringList linhas = SemResumoDeFalhas(erros.split(u'\n'));
    return linhas.join(u'\n');
}
