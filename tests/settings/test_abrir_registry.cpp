#include "AmbienteDefinicoes.h"
#include "CasosSonda.h"
#include "CasosNomeados.h"
#include "CriacaoJanela.h"
#include "Gravadores.h"
#include "settings/Definicoes.h"
#include "settings/Registo.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Every file goes where it belongs; a check that must meet a refused file
// runs without the privileges that would read it anyway.
Resultado Correr(const AmbienteDefinicoes& ambiente, const Ficheiro& maquina, const Ficheiro& utilizador)
{
    QStringList recusados;
    for (const auto& [ficheiro, caminho] : {std::pair{&maquina, ambiente.FicheiroMaquina()},
                                            std::pair{&utilizador, ambiente.FicheiroUtilizador()}}) {
        if (ficheiro->estado == Ficheiro::Estado::Ausente)
            continue;
        const bool recusado = ficheiro->estado == Ficheiro::Estado::Recusado;
        Escrever(caminho, ficheiro->bytes, recusado);
        if (recusado)
            recusados.append(caminho);
    }
    if (recusados.isEmpty())
        return CorrerCriacao(ambiente.Ferramenta());
    return Desserializar(
        CorrerSemPrivilegios(recusados, [&ambiente] { return Serializar(CorrerCriacao(ambiente.Ferramenta())); }));
}

class SondaDasRaizes : public testing::TestWithParam<CasoSonda> {};

TEST_P(SondaDasRaizes, EscolheARaizOuRecusa)
{
    const CasoSonda& caso = GetParam();
    AmbienteDefinicoes ambiente;
    const Resultado r = Correr(ambiente, caso.maquina, caso.utilizador);

    const QString mensagem = Texto(caso.mensagem, ambiente.FicheiroMaquina(), ambiente.FicheiroUtilizador());
    EXPECT_EQ(r.usaHKCU, caso.usaHKCU);
    EXPECT_EQ(r.erro, mensagem);
    // Everything that is raised here was written to the log first.
    EXPECT_EQ(r.log, mensagem.isEmpty() ? QStringList() : mensagem.split("\r\n"));
    EXPECT_EQ(r.bases, caso.bases);
    EXPECT_EQ(r.ligacao.utilizador, caso.utilizadorBD);
}

// Every case, those that only files can hold included.
INSTANTIATE_TEST_SUITE_P(Casos, SondaDasRaizes, testing::ValuesIn(kCasosSonda), NomeDoCaso);

class RegistoQueNaoEFicheiro : public testing::TestWithParam<CasoNaoFicheiro> {};

// Refused with the file named, logged first, and the other root is not read
// in its place.
TEST_P(RegistoQueNaoEFicheiro, RecusadoComOCaminho)
{
    for (const bool naMaquina : {true, false}) {
        SCOPED_TRACE(naMaquina ? "na máquina" : "no utilizador");
        AmbienteDefinicoes ambiente;
        const QString caminho = naMaquina ? ambiente.FicheiroMaquina() : ambiente.FicheiroUtilizador();
        if (naMaquina)
            Escrever(ambiente.FicheiroUtilizador(), kUtilizadorCompleta);
        CriarNaoFicheiro(caminho, GetParam().tipo);

        const Resultado r = CorrerCriacao(ambiente.Ferramenta());
        const QString mensagem = QStringLiteral("Erro ao ler valores do registry [%1]: %2.").arg(caminho, GetParam().motivo);
        EXPECT_TRUE(r.falhouAoAbrir);
        EXPECT_EQ(r.erro, mensagem);
        EXPECT_EQ(r.log, QStringList{mensagem});
        EXPECT_EQ(r.bases, QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, RegistoQueNaoEFicheiro, testing::ValuesIn(kNaoFicheiros),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(RegistoPorLigacao, FicheiroDe16MiBELido)
{
    AmbienteDefinicoes ambiente;
    QByteArray grande = kMaquinaCompleta + ";";
    grande += QByteArray(16 * 1024 * 1024 - grande.size() - 2, 'x') + "\r\n";
    const QString alvo = ambiente.PastaMaquina() + "/exportacao.reg";
    Escrever(alvo, grande);
    CriarLigacao(ambiente.FicheiroMaquina(), alvo);

    const Resultado r = CorrerCriacao(ambiente.Ferramenta());
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(r.bases, QStringList{"C:\\Dados\\MAQUINA.FDB"});
}

TEST(AbrirRegistry, UmErroDeixaUsaHKCUVerdadeiro)
{
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroMaquina(), kMaquinaCompleta);
    ASSERT_FALSE(CorrerCriacao(ambiente.Ferramenta()).usaHKCU);

    Escrever(ambiente.FicheiroMaquina(), kTruncada);
    const Resultado r = CorrerCriacao(ambiente.Ferramenta());
    EXPECT_TRUE(r.falhouAoAbrir);
    EXPECT_TRUE(r.usaHKCU);
}

TEST(AbrirRegistry, DevolveOArmazemSemChaveAberta)
{
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroMaquina(), kMaquinaCompleta);
    GravadorLinhas log;
    const std::unique_ptr<Registo> registo = AbrirRegistry(log);
    EXPECT_EQ(registo->Raiz(), RaizRegisto::MaquinaLocal);
    EXPECT_EQ(registo->LerTexto("Caminho"), "");
    ASSERT_TRUE(registo->AbrirChave("\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados"));
    EXPECT_EQ(registo->LerTexto("Caminho"), "C:\\Dados\\MAQUINA.FDB");
    registo->FecharChave();
    EXPECT_EQ(registo->LerTexto("Caminho"), "");
}

// A settings export of a 64-bit workstation, exactly as the registry editor
// writes it: UTF-16LE with its mark, CR LF, a blank line at the end, parents
// as empty sections, and an expandable string wrapped over several lines.
const char16_t kExportacaoDoEditor[] = uR"(Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\NTQ]

[HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\NTQ\Tarvo]
"Versao"=dword:00000005

[HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\NTQ\Tarvo\Módulos]

[HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\NTQ\Tarvo\Módulos\V]
@="Vencimentos"

[HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\NTQ\Tarvo\Módulos\V\BaseDados]
"Caminho"=hex(2):43,00,3a,00,5c,00,54,00,61,00,72,00,76,00,6f,00,5c,00,44,00,\
  61,00,64,00,6f,00,73,00,5c,00,45,00,4d,00,50,00,52,00,45,00,53,00,41,00,31,\
  00,2e,00,46,00,44,00,42,00,3b,00,73,00,72,00,76,00,3a,00,2f,00,64,00,61,00,\
  64,00,6f,00,73,00,2f,00,65,00,6d,00,70,00,72,00,65,00,73,00,61,00,32,00,2e,\
  00,66,00,64,00,62,00,00,00
"FBU"="TARVO_ADMIN"
"FBP"="2=92>$f"
"Servidor"="servidor-dados"
"Protocolo"="cpTCP_IP"
"Opcoes"=hex:01,00,ff

)";

TEST(ExportacaoDoEditor, LidaComoEstaEmUtf16)
{
    // "Segredo1" scrambled with the product's key starts with the control
    // character 0x18, which the export keeps as it stands.
    QString texto = QString::fromUtf16(kExportacaoDoEditor).replace("\"FBP\"=\"", QString("\"FBP\"=\"") + QChar(0x18));
    texto.replace("\n", "\r\n");
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroMaquina(), Utf16LE(texto));

    const Resultado r = CorrerCriacao(ambiente.Ferramenta());
    EXPECT_EQ(r.erro, "");
    EXPECT_FALSE(r.usaHKCU);
    EXPECT_EQ(r.bases, QStringList({"C:\\Tarvo\\Dados\\EMPRESA1.FDB", "srv:/dados/empresa2.fdb"}));
    EXPECT_EQ(r.ligacao.utilizador, "TARVO_ADMIN");
    EXPECT_EQ(r.ligacao.password, "Segredo1");
    EXPECT_EQ(r.ligacao.servidor, "servidor-dados");
    EXPECT_EQ(r.ligacao.protocolo, Protocolo::cpTCP_IP);
}

// The file as the machine-wide settings, read by the window's creation.
Resultado CriacaoComOFicheiro(const QString& ficheiro)
{
    QFile origem(ficheiro);
    EXPECT_TRUE(origem.open(QIODevice::ReadOnly)) << ficheiro.toStdString();
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroMaquina(), origem.readAll());
    return CorrerCriacao(ambiente.Ferramenta());
}

// Exported by Wine's regedit (regedit-wine/README.md): the scrambled password
// holds LF, CR and '"', written as escapes.
TEST(ExportacaoDoWine, PasswordComFinsDeLinhaEAspas)
{
    const Resultado r = CriacaoComOFicheiro(EXPORTACAO_WINE);
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(r.bases, QStringList({"C:\\Tarvo\\Dados\\EMPRESA1.FDB", "servidor:/dados/empresa2.fdb"}));
    EXPECT_EQ(r.ligacao.utilizador, "TARVO_ADMIN");
    EXPECT_EQ(r.ligacao.password, "AZx Segredo");
    EXPECT_EQ(r.ligacao.servidor, "servidor-dados");
    EXPECT_EQ(r.ligacao.protocolo, Protocolo::cpTCP_IP);
}

TEST(ExemploDocumentado, ELidoComoOREADMEDiz)
{
    const Resultado r = CriacaoComOFicheiro(EXEMPLO_REGISTRY);
    EXPECT_EQ(r.erro, "");
    // The server once, in Servidor; the paths as it reads them.
    EXPECT_EQ(r.bases, QStringList({"/var/lib/firebird/data/empresa1.fdb",
                                                 "/var/lib/firebird/data/empresa2.fdb"}));
    EXPECT_EQ(r.ligacao.password, kPasswordPredefinidaTeste);
    EXPECT_EQ(r.ligacao.servidor, "localhost");
    EXPECT_EQ(r.ligacao.protocolo, Protocolo::cpTCP_IP);
}

} // namespace
