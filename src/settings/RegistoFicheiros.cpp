#include "settings/RegistoFicheiros.h"

#include "settings/FalhaFicheiro.h"
#include "settings/LeitorFicheiroRegisto.h"
#include "shell/Segredo.h"

#include <QStringList>

namespace {

QString NomeRaiz(RaizRegisto raiz)
{
    return raiz == RaizRegisto::MaquinaLocal ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                             : QStringLiteral("HKEY_CURRENT_USER");
}

// A machine-wide export from 64-bit Windows keeps a 32-bit product's keys
// under SOFTWARE\WOW6432Node, where the product itself reads them.
QString NaVista32Bits(const QString& caminho)
{
    QStringList partes = caminho.split(u'\\', Qt::SkipEmptyParts);
    if (partes.isEmpty() || partes.front().compare(u"Software", Qt::CaseInsensitive) != 0)
        return {};
    partes.insert(1, QStringLiteral("WOW6432Node"));
    return partes.join(u'\\');
}

} // namespace

RegistoFicheiros::RegistoFicheiros(QString ficheiroMaquina, QString ficheiroUtilizador)
{
    maquina_.caminho = std::move(ficheiroMaquina);
    utilizador_.caminho = std::move(ficheiroUtilizador);
}

RegistoFicheiros::Ficheiro& RegistoFicheiros::Carregado(RaizRegisto raiz)
{
    Ficheiro& ficheiro = raiz == RaizRegisto::MaquinaLocal ? maquina_ : utilizador_;
    if (ficheiro.lido)
        return ficheiro;
    const QString contexto = QStringLiteral("Erro ao ler valores do registry");
    QByteArray bytes;
    const ApagarAoSair apagarBytes(bytes);
    const LeituraFicheiro leitura = LerFicheiroInteiro(ficheiro.caminho, bytes);
    switch (leitura) {
    case LeituraFicheiro::Lido:
        try {
            ficheiro.conteudo = LerFicheiroRegisto(bytes, NomeRaiz(raiz));
        } catch (const FormatoInvalido& falha) {
            throw ErroDeFicheiro(contexto, ficheiro.caminho, falha);
        }
        break;
    case LeituraFicheiro::NaoEFicheiro:
    case LeituraFicheiro::Excessivo:
        throw ErroDeFicheiro(contexto, ficheiro.caminho, leitura);
    case LeituraFicheiro::AcessoNegado:
    case LeituraFicheiro::Falhou:
        break;
    }
    ficheiro.acessoNegado = leitura == LeituraFicheiro::AcessoNegado;
    ficheiro.lido = true;
    return ficheiro;
}

ChaveFicheiro* RegistoFicheiros::Procurar(RaizRegisto raiz, const QString& caminho)
{
    Ficheiro& ficheiro = Carregado(raiz);
    if (!ficheiro.conteudo)
        return nullptr;
    if (raiz == RaizRegisto::MaquinaLocal) {
        const QString vista32 = NaVista32Bits(caminho);
        if (ChaveFicheiro* chave = vista32.isEmpty() ? nullptr : ficheiro.conteudo->Chave(vista32))
            return chave;
    }
    return ficheiro.conteudo->Chave(caminho);
}

ResultadoSonda RegistoFicheiros::SondarDaRaiz(RaizRegisto raiz, const QString& caminho)
{
    if (Procurar(raiz, caminho) != nullptr)
        return ResultadoSonda::Aberta;
    return Carregado(raiz).acessoNegado ? ResultadoSonda::AcessoNegado : ResultadoSonda::Falhou;
}

bool RegistoFicheiros::AbrirChaveDaRaiz(RaizRegisto raiz, const QString& caminho)
{
    aberta_ = Procurar(raiz, caminho);
    return aberta_ != nullptr;
}

ValorRegisto RegistoFicheiros::LerValor(const QString& nome)
{
    const ValorRegisto* valor = aberta_ != nullptr ? aberta_->Valor(nome) : nullptr;
    return valor ? *valor : ValorRegisto{};
}

void RegistoFicheiros::EsquecerValor(const QString& nome)
{
    if (aberta_ != nullptr)
        aberta_->ApagarValor(nome);
}

void RegistoFicheiros::FecharChave()
{
    aberta_ = nullptr;
}
