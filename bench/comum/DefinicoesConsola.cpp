#include "DefinicoesConsola.h"

#include "settings/Definicoes.h"
#include "shell/Windows1252.h"

#include <QDir>
#include <QFile>

namespace {

QString Escapar(QString texto)
{
    return texto.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
}

} // namespace

bool EscreverDefinicoesConsola(const QString& pasta, const QStringList& caminhos, int porta, const QByteArray& password)
{
    QDir(pasta).mkpath(QStringLiteral("utilizador/NTQ"));
    QDir(pasta).mkpath(QStringLiteral("maquina"));
    QFile f(QDir(pasta).filePath(QStringLiteral("utilizador/NTQ/registry.reg")));
    const QByteArray fbp = DecodificarPassword(password, QByteArrayLiteral("KWZ"));
    const QByteArray conteudo =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\r\n"
                       "\"Caminho\"=\"%1\"\r\n\"FBU\"=\"SYSDBA\"\r\n\"FBP\"=\"%2\"\r\n"
                       "\"Servidor\"=\"127.0.0.1/%3\"\r\n\"Protocolo\"=\"cpTCP_IP\"\r\n")
            .arg(Escapar(caminhos.join(u';')), Escapar(DeWindows1252(fbp)))
            .arg(porta)
            .toUtf8();
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

QProcessEnvironment AmbienteDefinicoesConsola(const QString& pasta)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(pasta).filePath(QStringLiteral("utilizador")));
    ambiente.insert(QStringLiteral("XDG_CONFIG_DIRS"), QDir(pasta).filePath(QStringLiteral("maquina")));
    return ambiente;
}
