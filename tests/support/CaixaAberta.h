#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

// What a test read off a modal box that was open.
struct CaixaVista {
    QString titulo;
    QString texto;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList botoes;
    QString botaoPadrao;
    Qt::CursorShape cursor = Qt::BitmapCursor; // the override cursor while it waited
};

// Answers the modal boxes that open while it lives, one answer per box, in
// order; each box is read before it is answered.
class RespondedorCaixas {
public:
    using Resposta = std::function<void(QMessageBox&)>;

    explicit RespondedorCaixas(std::vector<Resposta> respostas) : respostas_(std::move(respostas))
    {
        QObject::connect(&temporizador_, &QTimer::timeout, [this] { Verificar(); });
        temporizador_.start(10);
    }

    const std::vector<CaixaVista>& vistas() const { return vistas_; }

private:
    void Verificar()
    {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Boxes on the stack may reuse one address: mark each box seen.
        if (caixa == nullptr || !caixa->isVisible() || caixa->property("vistaPeloTeste").toBool())
            return;
        caixa->setProperty("vistaPeloTeste", true);
        CaixaVista vista;
        vista.titulo = caixa->windowTitle();
        vista.texto = caixa->text();
        vista.icone = caixa->icon();
        for (QAbstractButton* b : caixa->buttons())
            vista.botoes << b->text();
        if (caixa->defaultButton())
            vista.botaoPadrao = caixa->defaultButton()->text();
        if (const QCursor* c = QGuiApplication::overrideCursor())
            vista.cursor = c->shape();
        vistas_.push_back(vista);
        const std::size_t i = vistas_.size() - 1;
        if (i < respostas_.size())
            respostas_[i](*caixa);
        else
            caixa->done(0);
    }

    std::vector<Resposta> respostas_;
    std::vector<CaixaVista> vistas_;
    QTimer temporizador_;
};

// Common answers.
inline RespondedorCaixas::Resposta Tecla(Qt::Key tecla)
{
    return [tecla](QMessageBox& caixa) {
        QKeyEvent premir(QEvent::KeyPress, tecla, Qt::NoModifier);
        QApplication::sendEvent(&caixa, &premir);
    };
}

inline RespondedorCaixas::Resposta CaixaFechar()
{
    return [](QMessageBox& caixa) { caixa.close(); };
}
