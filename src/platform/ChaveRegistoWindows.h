#pragma once

#include <string>

// One key of the Windows registry, read-only, in the 32-bit view where a
// 32-bit product keeps its keys. Keys are never created or written. The key
// is closed when this ends.
enum class RaizWindows { MaquinaLocal, UtilizadorAtual };

enum class AberturaChave { Aberta, AcessoNegado, Falhou };

struct LeituraValor {
    enum class Estado { Texto, Ausente, OutroTipo, Falhou };
    Estado estado = Estado::Ausente;
    std::wstring texto;
    long codigoErro = 0; // the system's code when Falhou
};

class ChaveRegistoWindows {
public:
    ChaveRegistoWindows() = default;
    ~ChaveRegistoWindows();
    ChaveRegistoWindows(const ChaveRegistoWindows&) = delete;
    ChaveRegistoWindows& operator=(const ChaveRegistoWindows&) = delete;

    // Closes the key held before. `caminho` has no leading separator.
    AberturaChave Abrir(RaizWindows raiz, const std::wstring& caminho);
    void Fechar() noexcept;

    // REG_SZ and REG_EXPAND_SZ are text, not expanded, up to the first NUL;
    // a value without its NUL, or with an odd byte count, is read safely.
    LeituraValor LerTexto(const std::wstring& nome) const;

private:
    void* chave_ = nullptr; // HKEY
};
