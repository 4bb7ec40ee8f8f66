#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

// Qt's own texts (context menus, standard dialogs) in Portuguese while it
// lives: the European file where Qt ships one, the Brazilian otherwise, each
// looked for in the folders in order.
class TraducoesQt {
public:
    // `translations` beside the program, then Qt's translations folder.
    static QStringList PastasPadrao();

    explicit TraducoesQt(const QStringList& pastas = PastasPadrao());
    ~TraducoesQt();
    TraducoesQt(const TraducoesQt&) = delete;
    TraducoesQt& operator=(const TraducoesQt&) = delete;

    // The file loaded, in full; empty when none was found.
    const QString& Ficheiro() const { return ficheiro_; }

private:
    std::unique_ptr<QTranslator> tradutor_;
    QString ficheiro_;
};
