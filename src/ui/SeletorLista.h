#pragma once

#include "ui/ItensSeletor.h"

#include <QComboBox>
#include <QString>

// The drop-down list selector: its text is the value of its current item,
// and it shows that item's description, or the text itself when no item
// has that value. No free text; the list shows at most 7 rows at a time.
// What it shows, and each item of its list, is also its tooltip and its
// accessible description, whole: the box cuts a long path short.
class SeletorLista : public QComboBox {
    Q_OBJECT
public:
    explicit SeletorLista(QWidget* parent = nullptr);

    QString Texto() const { return texto_; }
    // Fires Alterado once the text is in place, only when it differs.
    void DefinirTexto(const QString& valor);
    // What the box shows for the current text.
    QString TextoMostrado() const;

    const ItensSeletor& Itens() const { return itens_; }

    // Changes the items; the drop-down list follows when the edit ends, also
    // when it ends with an error. The text stays as it was.
    class Edicao {
    public:
        explicit Edicao(SeletorLista& seletor) : seletor_(seletor) {}
        ~Edicao() { seletor_.SincronizarLista(); }
        Edicao(const Edicao&) = delete;
        Edicao& operator=(const Edicao&) = delete;
        ItensSeletor& Itens() { return seletor_.itens_; }

    private:
        SeletorLista& seletor_;
    };

signals:
    void Alterado();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void SincronizarLista();
    void MostrarTextoInteiro();
    void Escolhido(int indice);
    int IndiceDoTexto() const;

    ItensSeletor itens_;
    QString texto_;
};
