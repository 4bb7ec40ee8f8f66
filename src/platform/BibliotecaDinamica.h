#pragma once

#include <string>

// A shared library loaded by name through the system's ordinary search, and
// unloaded when this ends. A failed load is not an error: carregada() says.
// The floating-point settings are as they were before the load.
class BibliotecaDinamica {
public:
    explicit BibliotecaDinamica(const std::string& nome);
    ~BibliotecaDinamica();
    BibliotecaDinamica(BibliotecaDinamica&& outra) noexcept;
    BibliotecaDinamica& operator=(BibliotecaDinamica&& outra) noexcept;
    BibliotecaDinamica(const BibliotecaDinamica&) = delete;
    BibliotecaDinamica& operator=(const BibliotecaDinamica&) = delete;

    bool carregada() const { return modulo_ != nullptr; }
    const std::string& nome() const { return nome_; }
    // The system's reason why the load failed; empty when it did not.
    const std::string& erroCarga() const { return erroCarga_; }
    void* simbolo(const char* nome) const;
    // The file the system loaded, in UTF-8; empty when not loaded or unknown.
    std::string caminho() const;

private:
    void descarregar() noexcept;

    std::string nome_;
    std::string erroCarga_;
    void* modulo_ = nullptr;
};
