#include "ProgramaReal.h"

#include "settings/Definicoes.h"
#include "shell/Windows1252.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace {

QProcessEnvironment AmbienteDoEcra(const EcraVirtual& ecra)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
    ambiente.insert(QStringLiteral("DISPLAY"), ecra.Display());
    return ambiente;
}

QByteArray Saida(const EcraVirtual& ecra, const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.setProcessEnvironment(AmbienteDoEcra(ecra));
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(10000))
        processo.kill();
    return processo.readAllStandardOutput();
}

// xprop's value of a UTF8_STRING: quoted, with octal escapes for every
// byte it won't print as it is, and \" \\ for those two.
QString TextoXprop(const QByteArray& linha)
{
    const qsizetype inicio = linha.indexOf('"');
    const qsizetype fim = linha.lastIndexOf('"');
    if (inicio < 0 || fim <= inicio)
        return QString();
    QByteArray bytes;
    for (qsizetype i = inicio + 1; i < fim; ++i) {
        if (linha[i] != '\\' || i + 1 >= fim) {
            bytes.append(linha[i]);
        } else if (i + 3 < fim && linha[i + 1] >= '0' && linha[i + 1] <= '7') {
            bytes.append(static_cast<char>(linha.mid(i + 1, 3).toInt(nullptr, 8)));
            i += 3;
        } else {
            bytes.append(linha[++i]);
        }
    }
    return QString::fromUtf8(bytes);
}

QString Escapar(QString valor)
{
    return valor.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
}

const QString kChave = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                      "[HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\r\n");

} // namespace

EcraVirtual::EcraVirtual()
{
    // -noreset: a server that resets when its last client leaves refuses
    // the next one for a moment, the program's first connection included.
    xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp"), QStringLiteral("-ac"), QStringLiteral("-noreset"),
                                         QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    QByteArray numero;
    QElapsedTimer relogio;
    relogio.start();
    while (!numero.contains('\n') && relogio.elapsed() < 20000 && xvfb_.state() != QProcess::NotRunning) {
        xvfb_.waitForReadyRead(200);
        numero += xvfb_.readAllStandardOutput();
    }
    if (!numero.contains('\n'))
        return;
    const QString display = QLatin1Char(':') + QString::fromLatin1(numero.trimmed());
    // Ready when a client gets in.
    while (relogio.elapsed() < 20000) {
        QProcess sonda;
        sonda.start(QStringLiteral("xprop"), {QStringLiteral("-display"), display, QStringLiteral("-root"),
                                              QStringLiteral("_NET_SUPPORTED")});
        if (sonda.waitForFinished(5000) && sonda.exitStatus() == QProcess::NormalExit && sonda.exitCode() == 0) {
            display_ = display;
            return;
        }
        QThread::msleep(50);
    }
}

EcraVirtual::~EcraVirtual()
{
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(5000))
        xvfb_.kill();
}

ProgramaReal::ProgramaReal(const EcraVirtual& ecra, const QByteArray& registry, const QString& pastaCliente)
    : ecra_(ecra)
{
    QDir(definicoes_.path()).mkpath(QStringLiteral("utilizador/NTQ"));
    QDir(definicoes_.path()).mkpath(QStringLiteral("maquina"));
    QFile ficheiro(definicoes_.path() + QStringLiteral("/utilizador/NTQ/registry.reg"));
    if (!ficheiro.open(QIODevice::WriteOnly) || ficheiro.write(registry) != registry.size())
        qFatal("cannot write %s", qPrintable(ficheiro.fileName()));
    ficheiro.close();

    QProcessEnvironment ambiente = AmbienteDoEcra(ecra);
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), definicoes_.path() + QStringLiteral("/utilizador"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_DIRS"), definicoes_.path() + QStringLiteral("/maquina"));
    if (!pastaCliente.isEmpty())
        ambiente.insert(QStringLiteral("LD_LIBRARY_PATH"), pastaCliente);
    processo_.setProcessEnvironment(ambiente);
    // The program keeps a signal ignored at its start (nohup): the test's
    // own dispositions must not decide for it.
    processo_.setChildProcessModifier([] {
        for (int sinal : {SIGTERM, SIGINT, SIGHUP})
            ::signal(sinal, SIG_DFL);
    });
    processo_.setStandardErrorFile(definicoes_.path() + QStringLiteral("/erros.txt"));
    processo_.start(QStringLiteral(EXECUTAVEL), {});
    processo_.waitForStarted();
}

ProgramaReal::~ProgramaReal()
{
    if (processo_.state() != QProcess::NotRunning) {
        processo_.kill();
        processo_.waitForFinished(5000);
    }
}

std::vector<JanelaX> ProgramaReal::Janelas() const
{
    std::vector<JanelaX> janelas;
    const QByteArray ids = Saida(ecra_, QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                  QString::number(processo_.processId())});
    for (const QByteArray& id : ids.split('\n')) {
        if (id.trimmed().isEmpty())
            continue;
        const QString texto = QString::fromLatin1(id.trimmed());
        const QByteArray nome = Saida(ecra_, QStringLiteral("xprop"), {QStringLiteral("-id"), texto, QStringLiteral("_NET_WM_NAME")});
        janelas.push_back({texto, TextoXprop(nome)});
    }
    return janelas;
}

std::optional<JanelaX> ProgramaReal::EsperarJanela(const QString& titulo, int milissegundos) const
{
    QElapsedTimer relogio;
    relogio.start();
    do {
        for (const JanelaX& janela : Janelas())
            if (janela.titulo == titulo)
                return janela;
        QThread::msleep(50);
    } while (relogio.elapsed() < milissegundos && processo_.state() == QProcess::Running);
    return std::nullopt;
}

QString ProgramaReal::Diagnostico() const
{
    const QByteArray janelas = Saida(ecra_, QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    return QStringLiteral("program %1; display %2:\n%3")
        .arg(processo_.state() == QProcess::Running ? QStringLiteral("running") : QStringLiteral("ended"), ecra_.Display(),
             QString::fromUtf8(janelas));
}

void ProgramaReal::Tecla(const JanelaX& janela, const char* tecla) const
{
    Saida(ecra_, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), janela.id, QString::fromLatin1(tecla)});
    // A window that goes on the key's press ends xdotool with BadWindow
    // before it releases the key, and the display would then repeat it into
    // every later program of the suite.
    Saida(ecra_, QStringLiteral("xdotool"), {QStringLiteral("keyup"), QString::fromLatin1(tecla)});
}

QString ProgramaReal::Erros() const
{
    QFile ficheiro(definicoes_.path() + QStringLiteral("/erros.txt"));
    QString texto = ficheiro.open(QIODevice::ReadOnly) ? QString::fromUtf8(ficheiro.readAll()) : QString();
    if (processo_.state() == QProcess::NotRunning && processo_.exitStatus() == QProcess::CrashExit)
        texto += QStringLiteral("\n(ended by signal %1)").arg(processo_.exitCode());
    return texto;
}

double ProgramaReal::TempoProcessador() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processo_.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // After the command's name in brackets: utime and stime are the 12th
    // and 13th fields.
    const QByteArray texto = stat.readAll();
    const QList<QByteArray> campos = texto.mid(texto.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 13)
        return 0;
    return static_cast<double>(campos[11].toLongLong() + campos[12].toLongLong()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void ProgramaReal::Sinal(int sinal) const
{
    ::kill(static_cast<pid_t>(processo_.processId()), sinal);
}

std::optional<int> ProgramaReal::Fim(int milissegundos)
{
    if (!processo_.waitForFinished(milissegundos)) {
        processo_.kill();
        processo_.waitForFinished(5000);
        return std::nullopt;
    }
    if (processo_.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return processo_.exitCode();
}

QByteArray RegistryComBases(const QStringList& caminhos)
{
    return (kChave + QStringLiteral("\"Caminho\"=\"%1\"\r\n\"FBU\"=\"SYSDBA\"\r\n").arg(Escapar(caminhos.join(u';')))).toUtf8();
}

QByteArray RegistryComBasesNoServidor(const QStringList& caminhos, const QString& servidor, const QByteArray& password)
{
    const QByteArray fbp = DecodificarPassword(password, QByteArrayLiteral("KWZ"));
    return (kChave
            + QStringLiteral("\"Caminho\"=\"%1\"\r\n\"FBU\"=\"SYSDBA\"\r\n\"FBP\"=\"%2\"\r\n\"Servidor\"=\"%3\"\r\n"
                             "\"Protocolo\"=\"cpTCP_IP\"\r\n")
                  .arg(Escapar(caminhos.join(u';')), Escapar(DeWindows1252(fbp)), servidor))
        .toUtf8();
}
