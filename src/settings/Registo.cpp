#include "settings/Registo.h"

#include "shell/Erro.h"

namespace {

QString SemSeparadorInicial(const QString& chave)
{
    qsizetype inicio = 0;
    while (inicio < chave.size() && chave.at(inicio) == u'\\')
        ++inicio;
    return chave.mid(inicio);
}

} // namespace

ResultadoSonda Registo::Sondar(RaizRegisto raiz, const QString& chave)
{
    return SondarDaRaiz(raiz, SemSeparadorInicial(chave));
}

bool Registo::AbrirChave(const QString& chave)
{
    FecharChave();
    return AbrirChaveDaRaiz(raiz_, SemSeparadorInicial(chave));
}

QString Registo::LerTexto(const QString& nome)
{
    const ValorRegisto valor = LerValor(nome);
    if (valor.tipo == ValorRegisto::Tipo::OutroTipo)
        throw Erro(QStringLiteral("Tipo de dados inválido para '%1'").arg(nome));
    return valor.texto;
}

QString Registo::LerSegredo(const QString& nome)
{
    QString texto = LerTexto(nome);
    EsquecerValor(nome);
    return texto;
}
