#include "settings/PastaRegistos.h"

#include "settings/DefinicoesFerramenta.h"
#include "shell/Erro.h"
#include "shell/FicheiroRegisto.h"
#include "shell/RunLog.h"
#include "shell/TextoVisivel.h"

#include <QRegularExpression>

QString PastaRegistos(const DefinicoesFerramenta& definicoes)
{
    const QString valor = definicoes.Valor(QStringLiteral("Execucao/Registo")).trimmed();
    static const QRegularExpression variavel(QStringLiteral("%([A-Za-z_][A-Za-z0-9_]*)%"));
    QString pasta;
    qsizetype desde = 0;
    for (const QRegularExpressionMatch& m : variavel.globalMatch(valor)) {
        const QString nome = m.captured(1);
        const QString conteudo = qEnvironmentVariable(nome.toLocal8Bit().constData());
        if (conteudo.isEmpty())
            throw Erro(QString::fromUtf8("Erro ao ler as definições: Execucao/Registo [%1] usa %%2%, que não está "
                                         "definida.")
                           .arg(TextoVisivel(valor), nome));
        pasta += valor.mid(desde, m.capturedStart() - desde) + conteudo;
        desde = m.capturedEnd();
    }
    return pasta + valor.mid(desde);
}

void GuardarNaPastaRegistos(const DefinicoesFerramenta& definicoes, const QStringList& linhas, LinhasDeLog& log,
                            const QDateTime& quando)
{
    try {
        const QString pasta = PastaRegistos(definicoes);
        if (!pasta.isEmpty())
            GuardarNovoFicheiroRegisto(pasta, linhas, quando);
    } catch (const std::exception& erro) {
        // One line, whatever the reason's own breaks.
        log.Adicionar(MensagemDe(erro).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    }
}
