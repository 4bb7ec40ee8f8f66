#include "platform/VersaoCliente.h"

#include "platform/BibliotecaDinamica.h"

#include <charconv>
#include <regex>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

std::string VersaoFicheiro::texto() const
{
    return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(release) + '.'
        + std::to_string(build);
}

namespace {

std::optional<std::uint16_t> Numero(const std::string& digitos)
{
    unsigned valor = 0;
    const auto [fim, erro] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor);
    if (erro != std::errc() || fim != digitos.data() + digitos.size() || valor > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(valor);
}

} // namespace

std::optional<VersaoFicheiro> VersaoDeTextoCliente(const std::string& texto)
{
    static const std::regex padrao(R"(V(\d+)\.(\d+)\.(\d+)\.(\d+)\b.*\bFirebird (\d+)\.(\d+)\s*$)");
    std::smatch partes;
    if (!std::regex_search(texto, partes, padrao))
        return std::nullopt;
    const auto major = Numero(partes[5]);
    const auto minor = Numero(partes[6]);
    const auto release = Numero(partes[3]);
    const auto build = Numero(partes[4]);
    if (!major || !minor || !release || !build)
        return std::nullopt;
    return VersaoFicheiro{*major, *minor, *release, *build};
}

#ifdef _WIN32

std::optional<VersaoFicheiro> LerVersaoCliente(const BibliotecaDinamica& biblioteca)
{
    HMODULE modulo = GetModuleHandleA(biblioteca.nome().c_str());
    if (modulo == nullptr)
        return std::nullopt;
    // Wide calls throughout: the client's folder may hold characters that
    // the ANSI code page lacks.
    std::vector<wchar_t> caminho(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(modulo, caminho.data(), static_cast<DWORD>(caminho.size()));
        if (n == 0)
            return std::nullopt;
        if (n < caminho.size())
            break;
        caminho.resize(caminho.size() * 2);
    }
    DWORD ignorado = 0;
    const DWORD tamanho = GetFileVersionInfoSizeW(caminho.data(), &ignorado);
    if (tamanho == 0)
        return std::nullopt;
    std::vector<BYTE> dados(tamanho);
    if (!GetFileVersionInfoW(caminho.data(), 0, tamanho, dados.data()))
        return std::nullopt;
    VS_FIXEDFILEINFO* fixa = nullptr;
    UINT comprimento = 0;
    if (!VerQueryValueW(dados.data(), L"\\", reinterpret_cast<void**>(&fixa), &comprimento)
        || comprimento < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    return VersaoFicheiro{HIWORD(fixa->dwFileVersionMS), LOWORD(fixa->dwFileVersionMS),
                          HIWORD(fixa->dwFileVersionLS), LOWORD(fixa->dwFileVersionLS)};
}

#else

std::optional<VersaoFicheiro> LerVersaoCliente(const BibliotecaDinamica& biblioteca)
{
    using VersaoTexto = void (*)(char*);
    const auto versao = reinterpret_cast<VersaoTexto>(biblioteca.simbolo("isc_get_client_version"));
    if (versao == nullptr)
        return std::nullopt;
    // The client writes at most a short line; the buffer is zeroed and
    // larger than any it writes, and the last byte stays a terminator.
    std::vector<char> texto(256, '\0');
    versao(texto.data());
    texto.back() = '\0';
    return VersaoDeTextoCliente(texto.data());
}

#endif
