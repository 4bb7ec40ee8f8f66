// Standard output on Windows: a file or a pipe is no console and gets UTF-8
// bytes with CR LF line ends. (The console's own side, WriteConsoleW, can't
// be reached here: the test's Wine has no console screen buffer, its
// consoles answer no GetConsoleMode.)
#include "platform/Consola.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <io.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::u16string kLinha = u"Início da atualização: já instalada, módulo\n";

TEST(EscritaConsola, NumFicheiroComoUtf8ComCrLf)
{
    char pasta[MAX_PATH];
    ASSERT_GT(::GetTempPathA(MAX_PATH, pasta), 0u);
    const std::string caminho = std::string(pasta) + "escrita-consola.txt";
    std::FILE* ficheiro = std::freopen(caminho.c_str(), "w", stdout);
    ASSERT_NE(ficheiro, nullptr);
    ASSERT_TRUE(::SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)))));
    EXPECT_FALSE(ManipuloDeConsola(::GetStdHandle(STD_OUTPUT_HANDLE)));

    EscreverConsola(1, kLinha);
    std::fclose(stdout);

    std::ifstream lido(caminho, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(lido)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "In\xc3\xad"
                     "cio da atualiza\xc3\xa7\xc3\xa3o: j\xc3\xa1 instalada, m\xc3\xb3"
                     "dulo\r\n");
    ::DeleteFileA(caminho.c_str());
}

TEST(EscritaConsola, UmTuboNaoEConsola)
{
    HANDLE leitura = nullptr;
    HANDLE escrita = nullptr;
    ASSERT_TRUE(::CreatePipe(&leitura, &escrita, nullptr, 0));
    EXPECT_FALSE(ManipuloDeConsola(escrita));
    EXPECT_FALSE(ManipuloDeConsola(INVALID_HANDLE_VALUE));
    ::CloseHandle(leitura);
    ::CloseHandle(escrita);
}

} // namespace
