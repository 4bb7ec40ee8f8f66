/*
 * Gives a database file other names that lead to the same file, and writes user settings that list
 * databases with the server's password. NomeDaBase rewrites the path, makes a link beside the file
 * or puts the server's name in front.
 */
#include "OutrosNomes.h"

#include "BasePayroll.h"
#include "DefinicoesTeste.h"
#include "settings/Definicoes.h"
#include "shell/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

QString NomeDaBase(const QString& caminho, OutroNome nome, int numero)
{
    const QFileInfo ficheiro(caminho);
    // symlink and link fail where the name already exists, so each link of one kind in a folder
    // needs its own numero.
    const QString ligacao = ficheiro.path() + QStringLiteral("/nome-%1-%2.fdb").arg(static_cast<int>(nome)).arg(numero);
    switch (nome) {
    case OutroNome::Proprio:
        return caminho;
    case OutroNome::ComPonto:
        return ficheiro.path() + QStringLiteral("/./") + ficheiro.fileName();
    case OutroNome::BarraDupla:
        return ficheiro.path() + QStringLiteral("//") + ficheiro.fileName();
    case OutroNome::LigacaoSimbolica:
        // The target is the bare file name, which a symbolic link resolves from its own folder.
        if (::symlink(QFile::encodeName(ficheiro.fileName()).constData(), QFile::encodeName(ligacao).constData())
            != 0) {
            ADD_FAILURE() << "symlink " << ligacao.toStdString();
            return {};
        }
        return ligacao;
    case OutroNome::LigacaoFisica:
        // A hard link must stay on the file's own file system, which the shared folder ensures.
        if (::link(QFile::encodeName(caminho).constData(), QFile::encodeName(ligacao).constData()) != 0) {
            ADD_FAILURE() << "link " << ligacao.toStdString();
            return {};
        }
        return ligacao;
    case OutroNome::PeloServidor:
    case OutroNome::PeloServidorSemSeSaberOnde: {
        const auto servidor = ServidorTeste::DoAmbiente();
        if (!servidor) {
            ADD_FAILURE() << MotivoSemServidor;
            return {};
        }
        QString maquina = servidor->servidor;
        if (nome == OutroNome::PeloServidorSemSeSaberOnde)
            maquina.replace(QStringLiteral("127.0.0.1"), QStringLiteral("2130706433"));
        return maquina + u':' + caminho;
    }
    }
    return {};
}

bool ListarComServidor(const DefinicoesTeste& definicoes, const QStringList& caminhos)
{
    const auto servidor = ServidorTeste::DoAmbiente();
    if (!servidor)
        return false;
    const QByteArray fbp = DecodificarPassword(servidor->password, QByteArrayLiteral("KWZ"));
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash added
    // for a quote would itself be doubled and the quote would end the value early. Paths are
    // joined with a semicolon, so none may contain one.
    definicoes.EscreverUtilizador(
        QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\r\n"
                       "\"Caminho\"=\"%1\"\r\n\"FBU\"=\"SYSDBA\"\r\n\"FBP\"=\"%2\"\r\n"
                       "\"Servidor\"=\"\"\r\n\"Protocolo\"=\"cpLocal\"\r\n")
            .arg(caminhos.join(u';'), DeWindows1252(fbp).replace("\\", "\\\\").replace("\"", "\\\""))
            .toUtf8());
    return true;
}
