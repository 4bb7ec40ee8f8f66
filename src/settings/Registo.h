#pragma once

#include <QString>
#include <memory>

enum class RaizRegisto { MaquinaLocal, UtilizadorAtual };

enum class ResultadoSonda { Aberta, AcessoNegado, Falhou };

struct ValorRegisto {
    enum class Tipo { Ausente, Texto, OutroTipo };
    Tipo tipo = Tipo::Ausente;
    QString texto;
};

// The settings store, read-only, over the machine-wide and the per-user root.
// A key path is always taken from the root (a leading separator is allowed);
// key and value names match without regard to case, as in the registry. The
// store owns the key it has open and releases it when destroyed.
class Registo {
public:
    virtual ~Registo() = default;
    Registo(const Registo&) = delete;
    Registo& operator=(const Registo&) = delete;

    // Opens the key for reading and closes it again; never creates it. A
    // settings file that cannot be read as one raises Erro.
    ResultadoSonda Sondar(RaizRegisto raiz, const QString& chave);

    void DefinirRaiz(RaizRegisto raiz) { raiz_ = raiz; }
    RaizRegisto Raiz() const { return raiz_; }

    // Closes the key open before, then opens `chave` under the root, without
    // creating it. False when it cannot be opened.
    bool AbrirChave(const QString& chave);

    // A value of the open key as text; a missing value (or no open key) reads
    // as empty text, a value of a type other than text raises Erro.
    QString LerTexto(const QString& nome);
    // The same, for a secret: the store keeps no copy of it afterwards, so
    // the caller's, once cleared, was the last.
    QString LerSegredo(const QString& nome);

    virtual void FecharChave() = 0;

protected:
    Registo() = default;

    // `caminho` comes without its leading separator.
    virtual ResultadoSonda SondarDaRaiz(RaizRegisto raiz, const QString& caminho) = 0;
    virtual bool AbrirChaveDaRaiz(RaizRegisto raiz, const QString& caminho) = 0;
    virtual ValorRegisto LerValor(const QString& nome) = 0;
    // Drops a value the store holds once read; the registry holds none.
    virtual void EsquecerValor(const QString& nome) { static_cast<void>(nome); }

private:
    RaizRegisto raiz_ = RaizRegisto::UtilizadorAtual;
};

// The store of this platform: the registry on Windows, registry files
// elsewhere.
std::unique_ptr<Registo> CriarRegisto();

// Where that store reads the product's settings under a root: the
// registry key (its 32-bit view) on Windows, the file elsewhere.
QString OrigemRaiz(RaizRegisto raiz);
