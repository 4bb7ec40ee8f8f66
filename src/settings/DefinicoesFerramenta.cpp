#include "DefinicoesFerramenta.h"

#include "Definicoes.h"
#include "Erro.h"
#include "FormatoInvalido.h"
#include "LeitorIni.h"
#include "LerFicheiro.h"
#include "Windows1252.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const QString kNomeFicheiro = QStringLiteral("atualizar-irs.ini");

QString& FicheiroDefinido()
{
    static QString caminho;
    return caminho;
}

} // namespace

void DefinirFicheiroDefinicoesFerramenta(const QString& caminho)
{
    FicheiroDefinido() = caminho;
}

QStringList LocaisDefinicoesFerramenta()
{
    if (!FicheiroDefinido().isEmpty())
        return {FicheiroDefinido()};
    QStringList locais;
    if (QCoreApplication::instance() != nullptr)
        locais.append(QCoreApplication::applicationDirPath() + u'/' + kNomeFicheiro);
    for (const QString& pasta : PastasSistemaDefinicoesFerramenta())
        locais.append(pasta + u'/' + kNomeFicheiro);
    return locais;
}

QString ValorDefinicaoFerramenta(const QString& chave)
{
    for (const QString& caminho : LocaisDefinicoesFerramenta()) {
        QByteArray bytes;
        switch (LerFicheiroInteiro(caminho, bytes)) {
        case LeituraFicheiro::Falhou:
            continue;
        case LeituraFicheiro::AcessoNegado:
            throw Erro(QStringLiteral("Erro ao ler as definições [%1]: Acesso negado.")
                           .arg(QDir::toNativeSeparators(caminho)));
        case LeituraFicheiro::Lido:
            try {
                return LerIni(bytes).value(chave.toCaseFolded());
            } catch (const FormatoInvalido& falha) {
                throw Erro(QStringLiteral("Erro ao ler as definições [%1]: formato inválido na linha %2.")
                               .arg(QDir::toNativeSeparators(caminho))
                               .arg(falha.linha()));
            }
        }
    }
    return {};
}

// Without a value the password stays empty, so the login fails with the
// server's own message rather than trying a secret built into the program.
QByteArray PasswordPredefinida()
{
    return ParaWindows1252(ValorDefinicaoFerramenta(QStringLiteral("Ligacao/PasswordPredefinida")));
}

QString EmailSuporte()
{
    return ValorDefinicaoFerramenta(QStringLiteral("Suporte/Email"));
}
