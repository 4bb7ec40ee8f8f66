#pragma once

#include "platform/EscritaFicheiro.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Where a report's bytes go, whatever its form. Looked at and opened before
// the run, so that a report that can't go there stops the program before any
// database is touched; written once, at the end. Nothing that is there is
// ever destroyed:
// - a listed database (the same file by any name), a folder, a block device,
//   a socket, or an existing file that is not a report of this tool (see
//   ERelatorioDestaFerramenta) is refused;
// - a character device or a FIFO (or a link to one) is written in place:
//   `/dev/null` discards;
// - anything else (no file, a report, an empty file, a link) gets a
//   temporary file made new beside the path, renamed onto the path itself
//   at the end, so a reader never sees half a report and a link is replaced,
//   never followed. Its name is the tool's own (`.atualizar-irs-relatorio.
//   <máquina>.<processo>.<aleatório>.tmp`): those that a killed run of this
//   machine left there are removed by the next run into that folder.
class DestinoRelatorio {
public:
    // Raises Erro ("Não foi possível criar o relatório …: <motivo>").
    DestinoRelatorio(const QString& caminho, const QStringList& basesListadas);
    // The temporary file goes unless it became the report.
    ~DestinoRelatorio();
    DestinoRelatorio(const DestinoRelatorio&) = delete;
    DestinoRelatorio& operator=(const DestinoRelatorio&) = delete;

    // The report's bytes at the destination, once. Raises Erro ("Não foi
    // possível escrever o relatório …: <motivo>"), with the temporary file
    // removed, when they can't all get there or the path no longer takes
    // them (the checks of the start, again).
    void Escrever(const QByteArray& bytes);

    const QString& Caminho() const { return caminho_; }

private:
    void RemoverTemporario();

    QString caminho_;
    QStringList bases_;
    QString temporario_; // empty: written in place
    std::optional<EscritaFicheiro> ficheiro_;
};

// Whether an existing file may be replaced by a report: empty, JSON whose
// top-level object's "ferramenta" is "atualizar-irs-consola", or the page
// whose head names that tool as its generator.
bool ERelatorioDestaFerramenta(const QByteArray& conteudo);
