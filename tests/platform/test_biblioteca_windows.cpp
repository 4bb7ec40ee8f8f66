/*
 * Loads fake client DLLs by the name the program itself uses and checks the symbols, error text
 * and version that come back. Each test first puts one folder into the DLL search through
 * PesquisaEm, then loads NomeClienteAtual(). That folder is state of the whole process, so the
 * PesquisaEm must stay alive across the load and two must not overlap.
 */
#include "platform/BibliotecaDinamica.h"
#include "MoverBiblioteca.h"
#include "platform/NomesCliente.h"
#include "platform/VersaoCliente.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path PastaFalsa(const char* nome)
{
    return std::filesystem::path(CLIENTES_WINDOWS) / nome;
}

// The program loads the client by name through the system's search: the
// fake's folder is put in that search, as a site's program folder is.
class PesquisaEm {
public:
    // The system keeps one such folder per process: a second call replaces the first and does not
    // add to it.
    explicit PesquisaEm(const std::filesystem::path& pasta) { SetDllDirectoryW(pasta.wstring().c_str()); }
    // Null brings back the default search, not a folder set earlier, so these objects do not nest.
    ~PesquisaEm() { SetDllDirectoryW(nullptr); }
    // A copy's destructor would reset the search while the other object still relies on it.
    PesquisaEm(const PesquisaEm&) = delete;
    PesquisaEm& operator=(const PesquisaEm&) = delete;
};

struct CasoCliente {
    const char* pasta;
    bool carregada;
    const char* versao; // nullptr: no version read
    const char* erro;   // part of the load error when not loaded
};

// gtest finds this overload by argument lookup and shows the folder's name in a failure instead of
// the struct's bytes.
void PrintTo(const CasoCliente& caso, std::ostream* os)
{
    *os << caso.pasta;
}

class ClienteFalso : public ::testing::TestWithParam<CasoCliente> {};

TEST_P(ClienteFalso, CarregaPeloNomeELeAVersaoFixaDoFicheiro)
{
    const CasoCliente& caso = GetParam();
    // Error 193 is expected only where the program's architecture differs from the DLL's, so the
    // case has no meaning in a 64-bit build.
    if (sizeof(void*) == 8 && std::string(caso.pasta) == "x86_64")
        GTEST_SKIP() << "a 64-bit program loads the 64-bit client";
    const PesquisaEm pesquisa(PastaFalsa(caso.pasta));
    const BibliotecaDinamica biblioteca(NomeClienteAtual());
    ASSERT_EQ(biblioteca.carregada(), caso.carregada) << biblioteca.erroCarga();
    if (!caso.carregada) {
        // The wording of a system message depends on the system's language, so the cases look for
        // the error number.
        EXPECT_NE(biblioteca.erroCarga().find(caso.erro), std::string::npos) << biblioteca.erroCarga();
        EXPECT_EQ(biblioteca.simbolo("isc_get_client_major_version"), nullptr);
        return;
    }
    EXPECT_TRUE(biblioteca.erroCarga().empty());
    EXPECT_NE(biblioteca.simbolo("isc_get_client_major_version"), nullptr);
    const auto versao = LerVersaoCliente(biblioteca);
    if (caso.versao == nullptr) {
        EXPECT_FALSE(versao.has_value()) << versao->texto();
    } else {
        ASSERT_TRUE(versao.has_value());
        EXPECT_EQ(versao->texto(), caso.versao);
    }
}

// The folder also names the test, so it must be unique and hold only ASCII letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Clientes, ClienteFalso,
    ::testing::Values(CasoCliente{"v2_0_7", true, "2.0.7.13318", ""},
                      CasoCliente{"v2_1_0", true, "2.1.0.17798", ""},
                      CasoCliente{"v3_0_11", true, "3.0.11.33637", ""},
                      CasoCliente{"sem_versao", true, nullptr, ""},
                      // 126: module not found.
                      CasoCliente{"ausente", false, nullptr, "126"},
                      // 193: not a valid application for this architecture.
                      CasoCliente{"x86_64", false, nullptr, "193"}),
    [](const ::testing::TestParamInfo<CasoCliente>& info) { return std::string(info.param.pasta); });

// A site's folder may hold a character that the ANSI code page lacks.
TEST(ClienteFalso, AVersaoLeSeNumaPastaForaDaPaginaDeCodigo)
{
    wchar_t temporaria[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temporaria), 0u);
    // The process id keeps two runs at the same time from sharing, and deleting, one folder.
    const std::filesystem::path pasta = std::filesystem::path(temporaria)
        / (L"Cliente \u0416\u03a9 " + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(pasta);
    std::filesystem::copy_file(PastaFalsa("v3_0_11") / "FBClient.DLL", pasta / "FBClient.DLL",
                               std::filesystem::copy_options::overwrite_existing);
    {
        // This block closes before the folder is removed, as Windows refuses to delete a DLL that
        // is still loaded. Locals go in reverse order: the library first, then the search folder.
        const PesquisaEm pesquisa(pasta);
        const BibliotecaDinamica biblioteca(NomeClienteAtual());
        ASSERT_TRUE(biblioteca.carregada()) << biblioteca.erroCarga();
        const auto versao = LerVersaoCliente(biblioteca);
        ASSERT_TRUE(versao.has_value());
        EXPECT_EQ(versao->texto(), "3.0.11.33637");
    }
    std::filesystem::remove_all(pasta);
}

TEST(BibliotecaDinamica, MoverPassaOModulo)
{
    const PesquisaEm pesquisa(PastaFalsa("v2_1_0"));
    EsperarQueMoverPassaOModulo(NomeClienteAtual(), "isc_get_client_major_version");
}

} // namespace
