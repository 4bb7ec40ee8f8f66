#include "DefinicoesTeste.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray TrocarAmbiente(const char* nome, const QByteArray& valor)
{
    const QByteArray anterior = qgetenv(nome);
    qputenv(nome, valor);
    return anterior;
}

QString Escapar(QString valor)
{
    return valor.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
}

} // namespace

DefinicoesTeste::DefinicoesTeste()
{
    QDir(pasta_.path()).mkpath(QStringLiteral("utilizador/NTQ"));
    QDir(pasta_.path()).mkpath(QStringLiteral("maquina/NTQ"));
    anteriorUtilizador_ = TrocarAmbiente("XDG_CONFIG_HOME", QFile::encodeName(pasta_.path() + "/utilizador"));
    anteriorMaquina_ = TrocarAmbiente("XDG_CONFIG_DIRS", QFile::encodeName(pasta_.path() + "/maquina"));
}

DefinicoesTeste::~DefinicoesTeste()
{
    qputenv("XDG_CONFIG_HOME", anteriorUtilizador_);
    qputenv("XDG_CONFIG_DIRS", anteriorMaquina_);
}

void DefinicoesTeste::EscreverUtilizador(const QByteArray& conteudo) const
{
    QFile ficheiro(pasta_.path() + QStringLiteral("/utilizador/NTQ/registry.reg"));
    if (!ficheiro.open(QIODevice::WriteOnly) || ficheiro.write(conteudo) != conteudo.size())
        qFatal("cannot write the settings file %s", qPrintable(ficheiro.fileName()));
}

void DefinicoesTeste::ListarBases(const QStringList& caminhos) const
{
    EscreverUtilizador(FicheiroComBases(caminhos));
}

QByteArray DefinicoesTeste::FicheiroComBases(const QStringList& caminhos)
{
    return QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\r\n"
                          "\"Caminho\"=\"%1\"\r\n"
                          "\"FBU\"=\"SYSDBA\"\r\n")
        .arg(Escapar(caminhos.join(u';')))
        .toUtf8();
}
