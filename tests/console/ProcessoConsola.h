#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// One run of the real atualizar-irs-consola, with the environment of this
// process (the settings that DefinicoesTeste points at).
struct SaidaConsola {
    int estado = -1;
    QStringList saida; // standard output, one element a line
    QString erros;     // standard error as written
};

// `durante` is called with the process's id each time a line reaches
// standard output; it may signal it. `ambiente` adds to the environment.
// `aoArrancar` is called once, as soon as the process runs.
SaidaConsola CorrerConsola(const QStringList& argumentos,
                           const std::function<void(qint64 pid, const QString& linha)>& durante = {},
                           const QMap<QString, QString>& ambiente = {},
                           const std::function<void(qint64 pid)>& aoArrancar = {});

// The line that opens each database's block in the console's log.
QString LinhaDaBase(const QString& caminho);
// The console's lines without the lines that open those databases' blocks
// and without the closing list of those that did not end complete: what
// the window logs.
QStringList SemLinhasDasBases(QStringList linhas, const QStringList& caminhos);
// Lines, or standard error as written, without the closing list of the
// databases that did not end complete ("Bases de Dados que não ficaram
// completas (N):" and its "- …" lines), which only the console writes.
QStringList SemResumoDeFalhas(QStringList linhas);
QString SemResumoDeFalhas(const QString& erros);

// The tool's settings file that the console reads, beside it.
QString FicheiroFerramentaDaConsola();

// The lines of standard error that a box gives: its kind, then its text.
QString LinhasDeCaixa(const QString& tipo, QString mensagem);

// The product's settings for one database over TCP/IP, with this SYSDBA
// password as the product stores it.
QByteArray RegistryPorTcp(const QString& caminho, const QString& servidor, const QByteArray& password);
