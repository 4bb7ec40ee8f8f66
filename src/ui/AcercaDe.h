#pragma once

#include <QDialog>
#include <QString>

class DefinicoesFerramenta;

// What a support call asks, one fact a line: the version, the build's
// revision and date, the client library loaded (its file and version),
// where the product's and the tool's settings were read, and Qt's version.
// `origemDefinicoes` empty: the product's settings were not read.
QString TextoAcercaDe(const QString& bibliotecaCliente, const QString& origemDefinicoes,
                      const DefinicoesFerramenta& definicoes);

// "Acerca de atualizar-irs": the text, selectable, with "Copiar" (to the
// clipboard, the box stays) and "Fechar".
class AcercaDe : public QDialog {
    Q_OBJECT
public:
    AcercaDe(const QString& texto, QWidget* pai);
};
