#include "AcessoRegistoWindows.h"
#include "CasosNomeados.h"
#include "CasosSonda.h"
#include "CriacaoJanela.h"
#include "settings/DefinicoesFerramenta.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Where the product's keys go: HKLM in both views (the 32-bit product reads
// the 32-bit one, a 64-bit export also fills the other), and HKCU, which has
// one view only.
struct Vista {
    HKEY raiz;
    REGSAM vista;
};
const Vista kVistas[] = {{HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}, {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY},
                         {HKEY_CURRENT_USER, 0}};
const wchar_t* const kFabricantes[] = {L"NTQ", L"Outro"};

// Each case starts and leaves with no manufacturer's key in any view.
void ApagarFabricantes()
{
    for (const Vista& v : kVistas) {
        HKEY software = nullptr;
        if (RegOpenKeyExW(v.raiz, L"Software", 0, KEY_ALL_ACCESS | v.vista, &software) != ERROR_SUCCESS)
            continue;
        for (const wchar_t* fabricante : kFabricantes) {
            DarAcessoDeVolta(v.raiz, v.vista, std::wstring(L"Software\\") + fabricante);
            RegDeleteTreeW(software, fabricante);
        }
        RegCloseKey(software);
    }
}

// As the platform's tests refuse a key.
void RecusarProduto(HKEY raiz)
{
    HKEY chave = nullptr;
    ASSERT_EQ(RegOpenKeyExW(raiz, L"Software\\NTQ", 0, WRITE_DAC | KEY_WOW64_32KEY, &chave), ERROR_SUCCESS);
    RecusarTudo(chave);
    RegCloseKey(chave);
}

bool ExisteNaVista64(const wchar_t* caminho)
{
    HKEY chave = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, caminho, 0, KEY_READ | KEY_WOW64_64KEY, &chave) != ERROR_SUCCESS)
        return false;
    RegCloseKey(chave);
    return true;
}

// A file that names Wow6432Node was exported on 64-bit Windows, and the
// 64-bit registry editor imports it as it stands: HKLM\Software into the
// 64-bit view, Wow6432Node into the 32-bit one. This 32-bit program reaches
// it through the 64-bit command interpreter in Sysnative: Wine starts the
// 32-bit editor for a 32-bit parent even from the Windows folder. Any other
// file goes through the 32-bit editor (the one the search path finds for a
// 32-bit program), which puts HKLM\Software into the 32-bit view, as the
// 32-bit product's installer does.
void Importar(const QByteArray& bytes)
{
    const bool de64Bits = bytes.contains("WOW6432Node");
    const QString windows = QDir::toNativeSeparators(qEnvironmentVariable("WINDIR"));
    QTemporaryDir pasta;
    const QString ficheiro = pasta.filePath(QStringLiteral("raiz.reg"));
    QFile saida(ficheiro);
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    const QByteArray utf16 = Utf16LE(QString::fromUtf8(bytes));
    ASSERT_EQ(saida.write(utf16), utf16.size());
    saida.close();
    QStringList argumentos{QStringLiteral("/S"), QDir::toNativeSeparators(ficheiro)};
    QString programa = QStringLiteral("regedit.exe");
    if (de64Bits) {
        argumentos.prepend(windows + QStringLiteral("\\regedit.exe"));
        argumentos.prepend(QStringLiteral("/c"));
        programa = windows + QStringLiteral("\\Sysnative\\cmd.exe");
    }
    QProcess processo;
    processo.start(programa, argumentos);
    ASSERT_TRUE(processo.waitForFinished(60000)) << programa.toStdString();
    ASSERT_EQ(processo.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(processo.exitCode(), 0) << argumentos.join(' ').toStdString();
    // Else the 32-bit view alone would make the case pass.
    if (de64Bits) {
        ASSERT_TRUE(ExisteNaVista64(L"Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados"));
    }
}

// The manufacturer's keys of the case in the registry, and the tool's
// settings file of the tests' own, for as long as it lives.
class RegistoDoCaso {
public:
    RegistoDoCaso()
    {
        ApagarFabricantes();
        const QString ini = pasta_.filePath(QStringLiteral("atualizar-irs.ini"));
        QFile ficheiro(ini);
        EXPECT_TRUE(ficheiro.open(QIODevice::WriteOnly));
        ficheiro.write("[Ligacao]\nPasswordPredefinida=senha-predefinida-de-teste\n");
        ficheiro.close();
    }
    ~RegistoDoCaso() { ApagarFabricantes(); }
    RegistoDoCaso(const RegistoDoCaso&) = delete;
    RegistoDoCaso& operator=(const RegistoDoCaso&) = delete;

    DefinicoesFerramenta Ferramenta() const
    {
        return DefinicoesFerramenta::DoFicheiro(pasta_.filePath(QStringLiteral("atualizar-irs.ini")));
    }

    void Preencher(HKEY raiz, const Ficheiro& conteudo)
    {
        if (conteudo.estado == Ficheiro::Estado::Ausente)
            return;
        Importar(conteudo.bytes);
        if (conteudo.estado == Ficheiro::Estado::Recusado)
            RecusarProduto(raiz);
    }

private:
    QTemporaryDir pasta_;
};

std::vector<CasoSonda> CasosDoRegisto()
{
    std::vector<CasoSonda> casos;
    for (const CasoSonda& caso : kCasosSonda)
        if (caso.soFicheiros == nullptr)
            casos.push_back(caso);
    return casos;
}

class SondaDasRaizes : public testing::TestWithParam<CasoSonda> {};

TEST_P(SondaDasRaizes, EscolheARaizOuRecusa)
{
    const CasoSonda& caso = GetParam();
    RegistoDoCaso registo;
    registo.Preencher(HKEY_LOCAL_MACHINE, caso.maquina);
    registo.Preencher(HKEY_CURRENT_USER, caso.utilizador);
    if (HasFatalFailure())
        return;
    const Resultado r = CorrerCriacao(registo.Ferramenta());

    const QString mensagem = Texto(caso.mensagem, {}, {});
    EXPECT_EQ(r.usaHKCU, caso.usaHKCU);
    EXPECT_EQ(r.erro, mensagem);
    EXPECT_EQ(r.log, mensagem.isEmpty() ? QStringList() : mensagem.split("\r\n"));
    EXPECT_EQ(r.bases, caso.bases);
    EXPECT_EQ(r.ligacao.utilizador, caso.utilizadorBD);
}

INSTANTIATE_TEST_SUITE_P(Casos, SondaDasRaizes, testing::ValuesIn(CasosDoRegisto()), NomeDoCaso);

} // namespace
