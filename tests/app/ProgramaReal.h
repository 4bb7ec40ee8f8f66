#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <vector>

// An X server of the tests' own (Xvfb, on a free display), as the desktop
// shows windows: titles are read back with xprop, keys sent with xdotool.
class EcraVirtual {
public:
    EcraVirtual();
    ~EcraVirtual();
    EcraVirtual(const EcraVirtual&) = delete;
    EcraVirtual& operator=(const EcraVirtual&) = delete;

    bool Pronto() const { return !display_.isEmpty(); }
    const QString& Display() const { return display_; }

private:
    QProcess xvfb_;
    QString display_;
};

struct JanelaX {
    QString id;
    QString titulo; // _NET_WM_NAME, as the window manager shows it
};

// The real executable, started on the virtual display with the product's
// settings in a folder of its own.
class ProgramaReal {
public:
    ProgramaReal(const EcraVirtual& ecra, const QByteArray& registry, const QString& pastaCliente = QString());
    ~ProgramaReal(); // kills it if it is still running

    // The visible windows of the process.
    std::vector<JanelaX> Janelas() const;
    // Waits for a visible window with exactly this title.
    std::optional<JanelaX> EsperarJanela(const QString& titulo, int milissegundos = 30000) const;
    void Tecla(const JanelaX& janela, const char* tecla) const;
    // For a failure's message: every top-level window of the display, and
    // whether the program still runs.
    QString Diagnostico() const;

    void Sinal(int sinal) const;
    // The processor time it has used so far, in seconds (Linux's /proc).
    double TempoProcessador() const;
    // Waits for the end: the exit status, or nothing when it did not end by
    // itself (killed then) or ended by a signal.
    std::optional<int> Fim(int milissegundos = 30000);
    // What it wrote to its standard error so far.
    QString Erros() const;

private:
    const EcraVirtual& ecra_;
    QTemporaryDir definicoes_;
    QProcess processo_;
};

// The product's settings listing these databases: local, or over TCP/IP
// to a server with SYSDBA's password as the product stores it.
QByteArray RegistryComBases(const QStringList& caminhos);
QByteArray RegistryComBasesNoServidor(const QStringList& caminhos, const QString& servidor, const QByteArray& password);
