/*
 * Tests ChaveRegistoWindows, which opens a registry key and reads text values from it, against
 * real keys. ChaveDeTeste makes a key with plain Win32 calls, the test fills it through Valor or
 * Texto, then opens the same path with the class and compares the state and text it returns. The
 * tests of the two views write under HKEY_LOCAL_MACHINE and need the rights for that; the others
 * stay under the current user.
 */
#include "AcessoRegistoWindows.h"
#include "platform/ChaveRegistoWindows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// A key of this test's own under Software, made in the view asked for and
// deleted with everything below it when the test ends. Each test process
// has its own name, so tests may run side by side.
class ChaveDeTeste {
public:
    ChaveDeTeste(HKEY raiz, REGSAM vista, const std::wstring& nome)
        : raiz_(raiz), vista_(vista), caminho_(L"Software\\AtualizarIrsTeste\\" + nome + L"-"
                                               + std::to_wstring(GetCurrentProcessId()))
    {
        // A run that was cut short may have left a key under a process id now used again, and its
        // values would show up here.
        RegDeleteTreeEmVista();
        // The view flag has to go with each open or create, since it chooses between two keys at
        // the same path. Missing parent keys are created along the way.
        EXPECT_EQ(RegCreateKeyExW(raiz_, caminho_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | vista_, nullptr, &chave_,
                                  nullptr),
                  ERROR_SUCCESS);
    }
    ~ChaveDeTeste()
    {
        // A deleted key disappears only when its last handle is closed, so this one is closed
        // first. It is still null if the creation failed.
        if (chave_ != nullptr)
            RegCloseKey(chave_);
        RegDeleteTreeEmVista();
    }
    ChaveDeTeste(const ChaveDeTeste&) = delete;
    ChaveDeTeste& operator=(const ChaveDeTeste&) = delete;

    const std::wstring& caminho() const { return caminho_; }

    void Valor(const std::wstring& nome, DWORD tipo, const std::vector<BYTE>& dados)
    {
        // A value of zero bytes is legal: the null pointer then goes with a size of 0.
        ASSERT_EQ(RegSetValueExW(chave_, nome.c_str(), 0, tipo, dados.empty() ? nullptr : dados.data(),
                                 static_cast<DWORD>(dados.size())),
                  ERROR_SUCCESS);
    }

    void Texto(const std::wstring& nome, const std::wstring& texto)
    {
        // The size counts the terminating NUL: "X.FDB" is 6 characters with it, so 12 bytes, as
        // wchar_t has 2 bytes on Windows.
        const auto* bytes = reinterpret_cast<const BYTE*>(texto.c_str());
        Valor(nome, REG_SZ, std::vector<BYTE>(bytes, bytes + (texto.size() + 1) * sizeof(wchar_t)));
    }

    // The leading :: reaches the free function; without it the name would find this member, which
    // takes no argument.
    void RecusarTudo() { ::RecusarTudo(chave_); }

private:
    void RegDeleteTreeEmVista()
    {
        // After RecusarTudo the key grants nothing and its deletion would be refused, so access is
        // given back first. The constructor comes through here too, usually before the key exists.
        DarAcessoDeVolta(raiz_, vista_, caminho_);
        HKEY pai = nullptr;
        // Cut at the last backslash: the parent is Software\AtualizarIrsTeste, which stays, and
        // the part deleted is a name such as Vistas-1234.
        const std::wstring caminhoPai = caminho_.substr(0, caminho_.rfind(L'\\'));
        if (RegOpenKeyExW(raiz_, caminhoPai.c_str(), 0, KEY_ALL_ACCESS | vista_, &pai) == ERROR_SUCCESS) {
            // RegDeleteTreeW takes no view flag; the view is that of the handle pai, which is why
            // the parent is opened first.
            RegDeleteTreeW(pai, caminho_.substr(caminhoPai.size() + 1).c_str());
            RegCloseKey(pai);
        }
    }

    HKEY raiz_;
    REGSAM vista_;
    std::wstring caminho_;
    HKEY chave_ = nullptr;
};

// The first `comprimento` bytes of the text's UTF-16.
std::vector<BYTE> Bytes(const std::wstring& texto, std::size_t comprimento)
{
    // The length is in bytes, so it can leave out the NUL or split a character: "AB" with 3 gives
    // 41 00 42.
    const auto* bytes = reinterpret_cast<const BYTE*>(texto.data());
    return std::vector<BYTE>(bytes, bytes + comprimento);
}

// As a program stores a string: with its terminating NUL.
std::vector<BYTE> Sz(const std::wstring& texto)
{
    return Bytes(texto.c_str(), (texto.size() + 1) * sizeof(wchar_t));
}

TEST(ChaveRegistoWindows, LeAChaveDaMaquinaNaVistaDe32Bits)
{
    // The 64-bit view holds a decoy at the same path.
    ChaveDeTeste vista64(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"Vistas");
    ChaveDeTeste vista32(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"Vistas");
    vista64.Texto(L"Caminho", L"VISTA64.FDB");
    vista32.Texto(L"Caminho", L"VISTA32.FDB");

    ChaveRegistoWindows chave;
    ASSERT_EQ(chave.Abrir(RaizWindows::MaquinaLocal, vista32.caminho()), AberturaChave::Aberta);
    const LeituraValor lido = chave.LerTexto(L"Caminho");
    EXPECT_EQ(lido.estado, LeituraValor::Estado::Texto);
    EXPECT_EQ(lido.texto, L"VISTA32.FDB");
}

TEST(ChaveRegistoWindows, UmaChaveSoNaVistaDe64BitsNaoSeEncontra)
{
    ChaveDeTeste vista64(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"So64");
    ChaveRegistoWindows chave;
    // A reader that fell back to the 64-bit view would find this key and open it.
    EXPECT_EQ(chave.Abrir(RaizWindows::MaquinaLocal, vista64.caminho()), AberturaChave::Falhou);
}

TEST(ChaveRegistoWindows, NomesDeChaveEValorValemEmMaiusculasOuMinusculas)
{
    ChaveDeTeste teste(HKEY_CURRENT_USER, 0, L"Maiusculas");
    teste.Texto(L"Caminho", L"C:\\Dados\\EMPRESA.FDB");
    std::wstring outroCaso = teste.caminho();
    // Raises ASCII letters only, so the result does not depend on the locale.
    for (wchar_t& c : outroCaso)
        c = static_cast<wchar_t>(c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c);

    ChaveRegistoWindows chave;
    ASSERT_EQ(chave.Abrir(RaizWindows::UtilizadorAtual, outroCaso), AberturaChave::Aberta);
    EXPECT_EQ(chave.LerTexto(L"CAMINHO").texto, L"C:\\Dados\\EMPRESA.FDB");
}

TEST(ChaveRegistoWindows, ChaveEmFaltaFalhaEValorEmFaltaEAusente)
{
    ChaveDeTeste teste(HKEY_CURRENT_USER, 0, L"Ausencias");
    ChaveRegistoWindows chave;
    EXPECT_EQ(chave.Abrir(RaizWindows::UtilizadorAtual, teste.caminho() + L"\\NaoExiste"), AberturaChave::Falhou);
    EXPECT_EQ(chave.LerTexto(L"Caminho").estado, LeituraValor::Estado::Ausente); // no key open

    // The same object is used again: a failed Abrir must not keep it from opening another key.
    ASSERT_EQ(chave.Abrir(RaizWindows::UtilizadorAtual, teste.caminho()), AberturaChave::Aberta);
    EXPECT_EQ(chave.LerTexto(L"Caminho").estado, LeituraValor::Estado::Ausente);
}

TEST(ChaveRegistoWindows, ChaveCujaDaclNadaConcedeERecusada)
{
    ChaveDeTeste teste(HKEY_CURRENT_USER, 0, L"Recusada");
    teste.Texto(L"Caminho", L"X.FDB");
    teste.RecusarTudo();
    ChaveRegistoWindows chave;
    // Told apart from Falhou, which is the answer for a missing key.
    EXPECT_EQ(chave.Abrir(RaizWindows::UtilizadorAtual, teste.caminho()), AberturaChave::AcessoNegado);
}

struct CasoValor {
    const char* nome;
    DWORD tipo;
    std::vector<BYTE> dados;
    LeituraValor::Estado estado;
    std::wstring texto;
};

void PrintTo(const CasoValor& caso, std::ostream* os)
{
    *os << caso.nome;
}

class ValorDoRegisto : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ValorDoRegisto, LeSeComoGuardadoAteAoPrimeiroNulo)
{
    const CasoValor& caso = GetParam();
    ChaveDeTeste teste(HKEY_CURRENT_USER, 0, L"Valores");
    teste.Valor(L"Valor", caso.tipo, caso.dados);
    ChaveRegistoWindows chave;
    ASSERT_EQ(chave.Abrir(RaizWindows::UtilizadorAtual, teste.caminho()), AberturaChave::Aberta);
    const LeituraValor lido = chave.LerTexto(L"Valor");
    EXPECT_EQ(lido.estado, caso.estado);
    // For the other types the expected text is empty: their bytes must not come out as text.
    EXPECT_EQ(lido.texto, caso.texto);
}

// With its NUL this takes 80002 bytes, so it comes back whole only if the reader fits its buffer
// to the value.
const std::wstring kLongo(40000, L'x');

// The byte counts matter. SemNuloFinal stores 6 bytes, three characters and no NUL, and all three
// are read. NumeroImparDeBytes stores 3, and the half character at the end is dropped, leaving
// "A". NuloNoMeio stores 8 and stops at the second character. The bytes of Binario would read as
// "AB", but the type decides, not the content.
INSTANTIATE_TEST_SUITE_P(
    Valores, ValorDoRegisto,
    ::testing::Values(
        CasoValor{"Texto", REG_SZ, Sz(L"C:\\Dados\\Açores €.FDB"), LeituraValor::Estado::Texto,
                  L"C:\\Dados\\Açores €.FDB"},
        CasoValor{"ForaDoCodigoDePagina", REG_SZ, Sz(L"\u0416\u03a9"), LeituraValor::Estado::Texto,
                  L"\u0416\u03a9"},
        CasoValor{"Expansivel_NaoExpandido", REG_EXPAND_SZ, Sz(L"%SystemRoot%\\x.fdb"),
                  LeituraValor::Estado::Texto, L"%SystemRoot%\\x.fdb"},
        CasoValor{"SemNuloFinal", REG_SZ, Bytes(L"ABC", 6), LeituraValor::Estado::Texto, L"ABC"},
        CasoValor{"NumeroImparDeBytes", REG_SZ, Bytes(L"AB", 3), LeituraValor::Estado::Texto, L"A"},
        CasoValor{"NuloNoMeio", REG_SZ, Bytes(std::wstring(L"a\0b", 4), 8), LeituraValor::Estado::Texto, L"a"},
        CasoValor{"Vazio_ZeroBytes", REG_SZ, {}, LeituraValor::Estado::Texto, L""},
        CasoValor{"Longo", REG_SZ, Sz(kLongo), LeituraValor::Estado::Texto, kLongo},
        CasoValor{"Dword", REG_DWORD, {1, 0, 0, 0}, LeituraValor::Estado::OutroTipo, L""},
        CasoValor{"Binario", REG_BINARY, {0x41, 0, 0x42, 0}, LeituraValor::Estado::OutroTipo, L""},
        CasoValor{"Multiplo", REG_MULTI_SZ, Bytes(std::wstring(L"a\0b\0", 5), 10), LeituraValor::Estado::OutroTipo,
                  L""}),
    [](const ::testing::TestParamInfo<CasoValor>& info) { return std::string(info.param.nome); });

} // namespace
