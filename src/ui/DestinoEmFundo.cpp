#include "ui/DestinoEmFundo.h"

#include <QMetaObject>
#include <QObject>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

struct DestinoEmFundo::Espera {
    std::mutex mutex;
    std::condition_variable mudou;
    std::optional<int> resposta;
    bool abandonada = false;
};

DestinoEmFundo::DestinoEmFundo(QObject& contexto, LinhasDeLog& linhas, Caixas& caixas)
    : linhas_(contexto, linhas), caixas_(contexto, caixas), destino_{linhas_, caixas_}
{
}

void DestinoEmFundo::Abandonar()
{
    caixas_.Abandonar();
}

void DestinoEmFundo::Linhas::Adicionar(const QString& linha)
{
    QMetaObject::invokeMethod(
        &contexto_, [&linhas = linhas_, linha] { linhas.Adicionar(linha); }, Qt::QueuedConnection);
}

void DestinoEmFundo::Linhas::Limpar()
{
    QMetaObject::invokeMethod(
        &contexto_, [&linhas = linhas_] { linhas.Limpar(); }, Qt::QueuedConnection);
}

DestinoEmFundo::CaixasEmEspera::CaixasEmEspera(QObject& contexto, Caixas& caixas)
    : contexto_(contexto), caixas_(caixas), espera_(std::make_shared<Espera>())
{
}

void DestinoEmFundo::CaixasEmEspera::MostrarErro(const QString& mensagem)
{
    Mostrar([mensagem](Caixas& caixas) {
        caixas.MostrarErro(mensagem);
        return mrOk;
    });
}

void DestinoEmFundo::CaixasEmEspera::MostrarInformacao(const QString& mensagem)
{
    Mostrar([mensagem](Caixas& caixas) {
        caixas.MostrarInformacao(mensagem);
        return mrOk;
    });
}

int DestinoEmFundo::CaixasEmEspera::MostrarAviso(const QString& mensagem, BotoesDialogo botoes)
{
    return Mostrar([mensagem, botoes](Caixas& caixas) { return caixas.MostrarAviso(mensagem, botoes); });
}

void DestinoEmFundo::CaixasEmEspera::Abandonar()
{
    const std::lock_guard bloqueio(espera_->mutex);
    espera_->abandonada = true;
    espera_->mudou.notify_all();
}

int DestinoEmFundo::CaixasEmEspera::Mostrar(std::function<int(Caixas&)> caixa)
{
    std::unique_lock bloqueio(espera_->mutex);
    if (espera_->abandonada)
        return mrCancel;
    espera_->resposta.reset();
    QMetaObject::invokeMethod(
        &contexto_,
        [espera = espera_, &caixas = caixas_, caixa = std::move(caixa)] {
            const int resposta = caixa(caixas);
            const std::lock_guard respondida(espera->mutex);
            espera->resposta = resposta;
            espera->mudou.notify_all();
        },
        Qt::QueuedConnection);
    espera_->mudou.wait(bloqueio, [this] { return espera_->resposta.has_value() || espera_->abandonada; });
    return espera_->resposta.value_or(mrCancel);
}
