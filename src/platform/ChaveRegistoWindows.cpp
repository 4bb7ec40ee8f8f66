#include "platform/ChaveRegistoWindows.h"

#include "platform/ApagarMemoria.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

HKEY Raiz(RaizWindows raiz)
{
    return raiz == RaizWindows::MaquinaLocal ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

} // namespace

ChaveRegistoWindows::~ChaveRegistoWindows()
{
    Fechar();
}

AberturaChave ChaveRegistoWindows::Abrir(RaizWindows raiz, const std::wstring& caminho)
{
    Fechar();
    HKEY chave = nullptr;
    const LSTATUS estado = RegOpenKeyExW(Raiz(raiz), caminho.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &chave);
    if (estado == ERROR_SUCCESS) {
        chave_ = chave;
        return AberturaChave::Aberta;
    }
    return estado == ERROR_ACCESS_DENIED ? AberturaChave::AcessoNegado : AberturaChave::Falhou;
}

void ChaveRegistoWindows::Fechar() noexcept
{
    if (chave_ == nullptr)
        return;
    RegCloseKey(static_cast<HKEY>(chave_));
    chave_ = nullptr;
}

LeituraValor ChaveRegistoWindows::LerTexto(const std::wstring& nome) const
{
    if (chave_ == nullptr)
        return {};
    const HKEY chave = static_cast<HKEY>(chave_);
    DWORD tipo = REG_NONE;
    DWORD tamanho = 0;
    std::vector<BYTE> dados;
    // A value may be the password: the bytes read are not left behind.
    struct Apagar {
        std::vector<BYTE>& bytes;
        ~Apagar() { ApagarMemoria(bytes.data(), bytes.size()); }
    } apagar{dados};
    LSTATUS estado = RegQueryValueExW(chave, nome.c_str(), nullptr, &tipo, nullptr, &tamanho);
    // The value may change between two reads: read again at its new size.
    while (estado == ERROR_MORE_DATA || (estado == ERROR_SUCCESS && tamanho > dados.size())) {
        dados.resize(tamanho);
        tamanho = static_cast<DWORD>(dados.size());
        estado = RegQueryValueExW(chave, nome.c_str(), nullptr, &tipo, dados.data(), &tamanho);
    }
    if (estado == ERROR_FILE_NOT_FOUND)
        return {};
    if (estado != ERROR_SUCCESS)
        return {LeituraValor::Estado::Falhou, {}, static_cast<long>(estado)};
    if (tipo != REG_SZ && tipo != REG_EXPAND_SZ)
        return {LeituraValor::Estado::OutroTipo, {}, 0};

    LeituraValor leitura{LeituraValor::Estado::Texto, std::wstring(tamanho / sizeof(wchar_t), L'\0'), 0};
    std::wstring& texto = leitura.texto;
    if (!texto.empty())
        std::memcpy(texto.data(), dados.data(), texto.size() * sizeof(wchar_t));
    const std::size_t nulo = texto.find(L'\0');
    if (nulo != std::wstring::npos)
        texto.resize(nulo);
    return leitura;
}
