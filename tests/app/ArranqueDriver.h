#pragma once

// What both platforms' start-up tests share: the refusal's text, the cases
// of the version check, and the driver run in a process of its own.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

inline QString MensagemEsperada(const char* versao, const QString& pasta)
{
    return QString::fromUtf8("Versão do ficheiro fbclient.dll tem de ser 2.1.* ou superior.\r\n"
                             "Versão actual %1.\r\n\r\n"
                             "Por favor, actualize o ficheiro em C:\\WINDOWS\\system32 e/ou %2 .")
        .arg(QString::fromLatin1(versao), pasta);
}

struct CasoVersao {
    const char* pasta;
    const char* versaoRecusada; // nullptr: passes quietly
};

inline void PrintTo(const CasoVersao& caso, std::ostream* os)
{
    *os << caso.pasta;
}

struct Arranque {
    QStringList caixas; // title, then text, for each box
    QStringList janelas;
    int saida = -1;
};

// The driver, started with the given environment, and what it wrote.
inline Arranque CorrerDriver(const QProcessEnvironment& ambiente)
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(DRIVER_ARRANQUE), {});
    EXPECT_TRUE(processo.waitForFinished(60000));
    Arranque resultado;
    const QList<QByteArray> linhas = processo.readAllStandardOutput().replace("\r\n", "\n").split('\n');
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (linhas[i] == "CAIXA" && i + 2 < linhas.size()) {
            resultado.caixas << QString::fromUtf8(linhas[i + 1]) << QString::fromUtf8(QByteArray::fromHex(linhas[i + 2]));
            i += 3;
        } else if (linhas[i] == "JANELA" && i + 1 < linhas.size()) {
            resultado.janelas << QString::fromUtf8(linhas[i + 1]);
            ++i;
        } else if (linhas[i].startsWith("SAIDA ")) {
            resultado.saida = linhas[i].mid(6).toInt();
        }
    }
    return resultado;
}
