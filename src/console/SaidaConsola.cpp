#include "console/SaidaConsola.h"

#include "platform/Consola.h"
#include "shell/TextoVisivel.h"

namespace {

void EscreverTexto(int descritor, const QString& texto)
{
    EscreverConsola(descritor, std::u16string_view(reinterpret_cast<const char16_t*>(texto.utf16()),
                                                   static_cast<std::size_t>(texto.size())));
}

// A box's line breaks are CR LF; a console's are LF.
void EscreverCaixa(const char* tipo, const QString& mensagem)
{
    const QStringList linhas = (QString::fromUtf8(tipo) + QStringLiteral(": ") + mensagem).split(QStringLiteral("\r\n"));
    for (const QString& linha : linhas)
        EscreverErro(linha);
}

// No control character reaches the terminal but the line end.
void Escrever(int descritor, const QString& linha)
{
    EscreverTexto(descritor, TextoVisivel(linha) + u'\n');
}

} // namespace

void EscreverPergunta(const QString& pergunta)
{
    EscreverTexto(2, TextoVisivel(pergunta));
}

void EscreverSaida(const QString& linha)
{
    Escrever(1, linha);
}

void EscreverErro(const QString& linha)
{
    Escrever(2, linha);
}

void LinhasConsola::Adicionar(const QString& linha)
{
    EscreverSaida(linha);
    mostradas.append(linha);
}

void CaixasConsola::MostrarErro(const QString& mensagem)
{
    EscreverCaixa("ERRO", mensagem);
}

void CaixasConsola::MostrarInformacao(const QString& mensagem)
{
    EscreverCaixa("INFORMAÇÃO", mensagem);
}

int CaixasConsola::MostrarAviso(const QString& mensagem, BotoesDialogo botoes)
{
    if (confirmar && botoes.Contem(BotaoDialogo::mbYes) && botoes.Contem(BotaoDialogo::mbNo))
        return confirmar(mensagem) ? mrYes : mrNo;
    EscreverCaixa("AVISO", mensagem);
    return RespostaSemPergunta(botoes);
}
