#include "settings/DefinicoesFerramenta.h"

#include "settings/Definicoes.h"
#include "settings/FalhaFicheiro.h"
#include "settings/LeitorIni.h"
#include "shell/Segredo.h"
#include "shell/TextoVisivel.h"
#include "shell/Windows1252.h"

#include <QCoreApplication>

namespace {

const QString kNomeFicheiro = QStringLiteral("atualizar-irs.ini");

} // namespace

DefinicoesFerramenta DefinicoesFerramenta::DaInstalacao()
{
    QStringList locais;
    if (QCoreApplication::instance() != nullptr)
        locais.append(QCoreApplication::applicationDirPath() + u'/' + kNomeFicheiro);
    for (const QString& pasta : PastasSistemaDefinicoesFerramenta())
        locais.append(pasta + u'/' + kNomeFicheiro);
    return DefinicoesFerramenta(std::move(locais));
}

DefinicoesFerramenta DefinicoesFerramenta::DoFicheiro(const QString& caminho)
{
    return DefinicoesFerramenta({caminho});
}

QString DefinicoesFerramenta::Valor(const QString& chave) const
{
    const QString contexto = QStringLiteral("Erro ao ler as definições");
    for (const QString& caminho : locais_) {
        QByteArray bytes;
        const ApagarAoSair apagarBytes(bytes);
        const LeituraFicheiro leitura = LerFicheiroInteiro(caminho, bytes);
        switch (leitura) {
        case LeituraFicheiro::Falhou:
            continue;
        case LeituraFicheiro::AcessoNegado:
            throw ErroDeFicheiroRecusado(contexto, caminho);
        case LeituraFicheiro::NaoEFicheiro:
        case LeituraFicheiro::Excessivo:
            throw ErroDeFicheiro(contexto, caminho, leitura);
        case LeituraFicheiro::Lido:
            try {
                // Every value but the one asked for is cleared with the file:
                // the password is read with the others.
                QHash<QString, QString> valores = LerIni(bytes);
                QString valor = valores.value(chave.toCaseFolded());
                for (QString& outro : valores)
                    ApagarSegredo(outro);
                return valor;
            } catch (const FormatoInvalido& falha) {
                throw ErroDeFicheiro(contexto, caminho, falha);
            }
        }
    }
    return {};
}

// Without a value the password stays empty, so the login fails with the
// server's own message rather than trying a secret built into the program.
QByteArray PasswordPredefinida(const DefinicoesFerramenta& definicoes)
{
    QString texto = definicoes.Valor(QStringLiteral("Ligacao/PasswordPredefinida"));
    QByteArray password = ParaWindows1252(texto);
    ApagarSegredo(texto);
    return password;
}

QString EmailSuporte(const DefinicoesFerramenta& definicoes)
{
    return definicoes.Valor(QStringLiteral("Suporte/Email"));
}

int TempoLimiteLigacao(const DefinicoesFerramenta& definicoes)
{
    const QString texto = definicoes.Valor(QStringLiteral("Ligacao/TempoLimite"));
    if (texto.isEmpty())
        return 15;
    bool numero = false;
    const int segundos = texto.toInt(&numero);
    if (!numero || segundos < 1 || segundos > 3600)
        throw Erro(QStringLiteral("Erro ao ler as definições: Ligacao/TempoLimite [%1] não é um número de segundos "
                                  "de 1 a 3600.")
                       .arg(TextoVisivel(texto)));
    return segundos;
}

QString PastaCopiaSeguranca(const DefinicoesFerramenta& definicoes)
{
    return definicoes.Valor(QStringLiteral("Execucao/CopiaSeguranca")).trimmed();
}
