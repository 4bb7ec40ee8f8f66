#pragma once

#include "TextoRegisto.h"
#include "settings/DefinicoesFerramenta.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

// Temporary XDG folders for one test, holding the machine-wide and per-user
// registry files and the tool's settings file; the environment is restored
// when it ends.
class AmbienteDefinicoes {
public:
    AmbienteDefinicoes();
    ~AmbienteDefinicoes();
    AmbienteDefinicoes(const AmbienteDefinicoes&) = delete;
    AmbienteDefinicoes& operator=(const AmbienteDefinicoes&) = delete;

    QString PastaMaquina() const;
    QString FicheiroMaquina() const;
    QString FicheiroUtilizador() const;
    QString FicheiroFerramenta() const;
    // The tool's settings read from FicheiroFerramenta() only.
    DefinicoesFerramenta Ferramenta() const;

private:
    QTemporaryDir pasta_;
    QByteArray xdgDirs_;
    QByteArray xdgHome_;
};

// The password that the tests' settings file holds.
inline const QByteArray kPasswordPredefinidaTeste = QByteArrayLiteral("senha-predefinida-de-teste");

// Creates the folders up to the file. A refused file is one that the checks
// run by CorrerSemPrivilegios cannot open.
void Escrever(const QString& caminho, const QByteArray& bytes, bool recusado = false);

// Runs `verificacao` in a child process that is refused the files in
// `recusados` (as "nobody" when the tests run as root, since root reads every
// file) and returns what it returned. A file that the child can still read
// fails the test instead of passing it unchecked.
QByteArray CorrerSemPrivilegios(const QStringList& recusados, const std::function<QByteArray()>& verificacao);

// What can stand where a settings file is looked for and is no file to read.
enum class NaoFicheiro { Pasta, Fifo, LacoDeLigacoes, LigacaoParaDevZero, MaiorQue16MiB };

struct CasoNaoFicheiro {
    const char* nome;
    NaoFicheiro tipo;
    const char* motivo; // as the message that names the file gives it
};

inline const CasoNaoFicheiro kNaoFicheiros[] = {
    {"Pasta", NaoFicheiro::Pasta, "Acesso negado"},
    {"Fifo", NaoFicheiro::Fifo, "Acesso negado"},
    {"LacoDeLigacoes", NaoFicheiro::LacoDeLigacoes, "Acesso negado"},
    {"LigacaoParaDevZero", NaoFicheiro::LigacaoParaDevZero, "Acesso negado"},
    {"MaiorQue16MiB", NaoFicheiro::MaiorQue16MiB, "formato inválido (mais de 16 MiB)"},
};

void PrintTo(const CasoNaoFicheiro& caso, std::ostream* saida);

// Creates the folders up to it. A FIFO gets no writer, so a reader that
// waited for one would wait for ever; the large file is sparse.
void CriarNaoFicheiro(const QString& caminho, NaoFicheiro tipo);

// A symbolic link at `caminho` to `alvo`, with the folders up to it.
void CriarLigacao(const QString& caminho, const QString& alvo);
