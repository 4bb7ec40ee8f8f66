#include "shell/ErroNaoTratado.h"

#include "shell/CaixasQt.h"
#include "shell/Erro.h"
#include "shell/TituloAplicacao.h"

namespace {

QString TextoDaCaixa(const std::exception& erro)
{
    QString texto = MensagemDe(erro);
    if (!texto.isEmpty() && texto.back() > QChar('.'))
        texto.append('.');
    return texto;
}

} // namespace

void MostrarErroNaoTratado(const std::exception& erro)
{
    MostrarCaixaOk(QMessageBox::Critical, TituloAplicacao(), TextoDaCaixa(erro));
}
