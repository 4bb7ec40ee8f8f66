#include "AmbienteDefinicoes.h"
#include "CasosNomeados.h"
#include "CriacaoJanela.h"
#include "Definicoes.h"
#include "Registo.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Ficheiro {
    enum class Estado { Ausente, Legivel, Recusado };
    Estado estado = Estado::Ausente;
    QByteArray bytes;
};

const Ficheiro kAusente{};

Ficheiro Legivel(const QByteArray& bytes)
{
    return {Ficheiro::Estado::Legivel, bytes};
}

Ficheiro Recusado(const QByteArray& bytes)
{
    return {Ficheiro::Estado::Recusado, bytes};
}

QString Produto(const QString& raiz, const QString& valores)
{
    return QStringLiteral("[%1\\SOFTWARE\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\n").arg(raiz) + valores;
}

const QByteArray kMaquinaCompleta = Reg(Produto("HKEY_LOCAL_MACHINE", R"("Caminho"="C:\\Dados\\MAQUINA.FDB"
"FBU"="UTILIZADOR_MAQUINA"
)"));
const QByteArray kUtilizadorCompleta = Reg(Produto("HKEY_CURRENT_USER", R"("Caminho"="C:\\Dados\\PESSOAL.FDB"
"FBU"="UTILIZADOR_PESSOAL"
)"));
const QByteArray kMaquinaSoFabricante = Reg("[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ]\n");
const QByteArray kMaquinaOutroFabricante = Reg("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Outro]\n\"Caminho\"=\"X.FDB\"\n");
// Both roots in one file: each file serves its own root only.
const QByteArray kMaquinaComRaizAlheia = Reg(Produto("HKEY_CURRENT_USER", "\"Caminho\"=\"ALHEIA.FDB\"\n"));
// Line 4 is the string without its closing quote.
const QByteArray kTruncada = Reg("[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ]\n\"Caminho\"=\"C:\\\\Dad");
const QByteArray kUtilizadorTruncada = Reg("[HKEY_CURRENT_USER\\SOFTWARE\\NTQ]\n\"Caminho\"=\"C:\\\\Dad");
// Exported on 64-bit Windows: the 32-bit product's keys are in the 32-bit view.
const QByteArray kMaquina64Bits = Reg(R"([HKEY_LOCAL_MACHINE\SOFTWARE\NTQ\Tarvo\Módulos\V\BaseDados]
"Caminho"="VISTA64.FDB"

[HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\NTQ\Tarvo\Módulos\V\BaseDados]
"Caminho"="VISTA32.FDB"
"FBU"="UTILIZADOR_32"
)");

enum class Mensagem { Nenhuma, HKLMNegado, HKCUNegado, MaquinaInvalida, UtilizadorInvalido, SemChaveHKLM, SemChaveHKCU };

QString Texto(Mensagem mensagem, const AmbienteDefinicoes& ambiente)
{
    const QString negado = QStringLiteral(
        "Erro ao ler valores do registry [%1\\Software\\NTQ]: Acesso negado.\r\n\r\n"
        "Contacte o administrador do sistema para atribuir as permissões necessárias.");
    const QString invalido = QStringLiteral("Erro ao ler valores do registry [%1]: formato inválido na linha 4.");
    const QString semChave = QStringLiteral("Chave do Registry [%1\\Software\\NTQ\\Tarvo\\Módulos\\V\\BaseDados] não foi encontrada");
    switch (mensagem) {
    case Mensagem::Nenhuma:
        return {};
    case Mensagem::HKLMNegado:
        return negado.arg("HKLM");
    case Mensagem::HKCUNegado:
        return negado.arg("HKCU");
    case Mensagem::MaquinaInvalida:
        return invalido.arg(ambiente.FicheiroMaquina());
    case Mensagem::UtilizadorInvalido:
        return invalido.arg(ambiente.FicheiroUtilizador());
    case Mensagem::SemChaveHKLM:
        return semChave.arg("HKEY_LOCAL_MACHINE");
    case Mensagem::SemChaveHKCU:
        return semChave.arg("HKEY_CURRENT_USER");
    }
    return {};
}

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
        return CorrerCriacao();
    return Desserializar(CorrerSemPrivilegios(recusados, [] { return Serializar(CorrerCriacao()); }));
}

struct CasoSonda {
    const char* nome;
    Ficheiro maquina;
    Ficheiro utilizador;
    bool usaHKCU;
    Mensagem mensagem;
    QStringList bases;
    QString utilizadorBD;
};

class SondaDasRaizes : public testing::TestWithParam<CasoSonda> {};

TEST_P(SondaDasRaizes, EscolheARaizOuRecusa)
{
    const CasoSonda& caso = GetParam();
    AmbienteDefinicoes ambiente;
    const Resultado r = Correr(ambiente, caso.maquina, caso.utilizador);

    const QString mensagem = Texto(caso.mensagem, ambiente);
    EXPECT_EQ(r.usaHKCU, caso.usaHKCU);
    EXPECT_EQ(r.erro, mensagem);
    // Everything that is raised here was written to the log first.
    EXPECT_EQ(r.log, mensagem.isEmpty() ? QStringList() : mensagem.split("\r\n"));
    EXPECT_EQ(r.seletor.descricoes, caso.bases);
    EXPECT_EQ(r.ligacao.utilizador, caso.utilizadorBD);
}

const CasoSonda kCasosSonda[] = {
    {"AmbasAsRaizes_LeAMaquina", Legivel(kMaquinaCompleta), Legivel(kUtilizadorCompleta), false,
     Mensagem::Nenhuma, {"C:\\Dados\\MAQUINA.FDB"}, "UTILIZADOR_MAQUINA"},
    {"SoOUtilizador_LeOUtilizador", kAusente, Legivel(kUtilizadorCompleta), true, Mensagem::Nenhuma,
     {"C:\\Dados\\PESSOAL.FDB"}, "UTILIZADOR_PESSOAL"},
    {"MaquinaSemOFabricante_LeOUtilizador", Legivel(kMaquinaOutroFabricante), Legivel(kUtilizadorCompleta), true,
     Mensagem::Nenhuma, {"C:\\Dados\\PESSOAL.FDB"}, "UTILIZADOR_PESSOAL"},
    {"SeccoesDeOutraRaizNaoContam", Legivel(kMaquinaComRaizAlheia), Legivel(kUtilizadorCompleta), true,
     Mensagem::Nenhuma, {"C:\\Dados\\PESSOAL.FDB"}, "UTILIZADOR_PESSOAL"},
    {"MaquinaRecusada_MesmoComOUtilizadorCompleto", Recusado(kMaquinaCompleta), Legivel(kUtilizadorCompleta), true,
     Mensagem::HKLMNegado, {}, ""},
    // The per-user file is never read: its fault would be the message otherwise.
    {"MaquinaRecusada_UtilizadorNaoESondado", Recusado(kMaquinaCompleta), Legivel(kUtilizadorTruncada), true,
     Mensagem::HKLMNegado, {}, ""},
    {"MaquinaAbre_UtilizadorRecusadoNaoESondado", Legivel(kMaquinaCompleta), Recusado(kUtilizadorCompleta), false,
     Mensagem::Nenhuma, {"C:\\Dados\\MAQUINA.FDB"}, "UTILIZADOR_MAQUINA"},
    {"MaquinaAusente_UtilizadorRecusado", kAusente, Recusado(kUtilizadorCompleta), true, Mensagem::HKCUNegado,
     {}, ""},
    {"MaquinaSemOFabricante_UtilizadorRecusado", Legivel(kMaquinaOutroFabricante), Recusado(kUtilizadorCompleta),
     true, Mensagem::HKCUNegado, {}, ""},
    {"NenhumaRaiz_FaltaAChaveDoUtilizador", kAusente, kAusente, true, Mensagem::SemChaveHKCU, {}, ""},
    {"FabricanteNaMaquina_ProdutoSoNoUtilizador", Legivel(kMaquinaSoFabricante), Legivel(kUtilizadorCompleta),
     false, Mensagem::SemChaveHKLM, {}, ""},
    {"MaquinaTruncada_NaoTentaOUtilizador", Legivel(kTruncada), Legivel(kUtilizadorCompleta), true,
     Mensagem::MaquinaInvalida, {}, ""},
    {"UtilizadorTruncado", kAusente, Legivel(kUtilizadorTruncada), true, Mensagem::UtilizadorInvalido, {}, ""},
    {"ExportacaoDe64Bits_LeAVista32Bits", Legivel(kMaquina64Bits), Legivel(kUtilizadorCompleta), false,
     Mensagem::Nenhuma, {"VISTA32.FDB"}, "UTILIZADOR_32"},
};

INSTANTIATE_TEST_SUITE_P(Casos, SondaDasRaizes, testing::ValuesIn(kCasosSonda),
                         NomeDoCaso);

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

        const Resultado r = CorrerCriacao();
        const QString mensagem = QStringLiteral("Erro ao ler valores do registry [%1]: %2.").arg(caminho, GetParam().motivo);
        EXPECT_TRUE(r.falhouAoAbrir);
        EXPECT_EQ(r.erro, mensagem);
        EXPECT_EQ(r.log, QStringList{mensagem});
        EXPECT_EQ(r.seletor.descricoes, QStringList());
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

    const Resultado r = CorrerCriacao();
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(r.seletor.descricoes, QStringList{"C:\\Dados\\MAQUINA.FDB"});
}

TEST(AbrirRegistry, UmErroDeixaUsaHKCUVerdadeiro)
{
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroMaquina(), kMaquinaCompleta);
    ASSERT_FALSE(CorrerCriacao().usaHKCU);

    Escrever(ambiente.FicheiroMaquina(), kTruncada);
    const Resultado r = CorrerCriacao();
    EXPECT_TRUE(r.falhouAoAbrir);
    EXPECT_TRUE(r.usaHKCU);
}

TEST(AbrirRegistry, DevolveOArmazemSemChaveAberta)
{
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroMaquina(), kMaquinaCompleta);
    const std::unique_ptr<Registo> registo = AbrirRegistry();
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

    const Resultado r = CorrerCriacao();
    EXPECT_EQ(r.erro, "");
    EXPECT_FALSE(r.usaHKCU);
    EXPECT_EQ(r.seletor.descricoes, QStringList({"C:\\Tarvo\\Dados\\EMPRESA1.FDB", "srv:/dados/empresa2.fdb"}));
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
    return CorrerCriacao();
}

// Exported by Wine's regedit (regedit-wine/README.md): the scrambled password
// holds LF, CR and '"', written as escapes.
TEST(ExportacaoDoWine, PasswordComFinsDeLinhaEAspas)
{
    const Resultado r = CriacaoComOFicheiro(EXPORTACAO_WINE);
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(r.seletor.descricoes, QStringList({"C:\\Tarvo\\Dados\\EMPRESA1.FDB", "servidor:/dados/empresa2.fdb"}));
    EXPECT_EQ(r.ligacao.utilizador, "TARVO_ADMIN");
    EXPECT_EQ(r.ligacao.password, "AZx Segredo");
    EXPECT_EQ(r.ligacao.servidor, "servidor-dados");
    EXPECT_EQ(r.ligacao.protocolo, Protocolo::cpTCP_IP);
}

TEST(ExemploDocumentado, ELidoComoOREADMEDiz)
{
    const Resultado r = CriacaoComOFicheiro(EXEMPLO_REGISTRY);
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(r.seletor.descricoes, QStringList({"localhost:/var/lib/firebird/data/empresa1.fdb",
                                                 "localhost:/var/lib/firebird/data/empresa2.fdb"}));
    EXPECT_EQ(r.ligacao.password, kPasswordPredefinidaTeste);
    EXPECT_EQ(r.ligacao.protocolo, Protocolo::cpTCP_IP);
}

} // namespace
