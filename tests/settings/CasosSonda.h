#pragma once

#include "TextoRegisto.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// The probe of the two roots, as one table for both backends: on Linux each
// root is a registry file, on Windows each root's bytes are imported into the
// real registry by the registry editor.

struct Ficheiro {
    enum class Estado { Ausente, Legivel, Recusado };
    Estado estado = Estado::Ausente;
    QByteArray bytes;
};

inline const Ficheiro kAusente{};

inline Ficheiro Legivel(const QByteArray& bytes)
{
    return {Ficheiro::Estado::Legivel, bytes};
}

inline Ficheiro Recusado(const QByteArray& bytes)
{
    return {Ficheiro::Estado::Recusado, bytes};
}

inline QString Produto(const QString& raiz, const QString& valores)
{
    return QStringLiteral("[%1\\SOFTWARE\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\n").arg(raiz) + valores;
}

inline const QByteArray kMaquinaCompleta = Reg(Produto("HKEY_LOCAL_MACHINE", R"("Caminho"="C:\\Dados\\MAQUINA.FDB"
"FBU"="UTILIZADOR_MAQUINA"
)"));
inline const QByteArray kUtilizadorCompleta = Reg(Produto("HKEY_CURRENT_USER", R"("Caminho"="C:\\Dados\\PESSOAL.FDB"
"FBU"="UTILIZADOR_PESSOAL"
)"));
inline const QByteArray kMaquinaSoFabricante = Reg("[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ]\n");
inline const QByteArray kMaquinaOutroFabricante = Reg("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Outro]\n\"Caminho\"=\"X.FDB\"\n");
// Both roots in one file: each file serves its own root only.
inline const QByteArray kMaquinaComRaizAlheia = Reg(Produto("HKEY_CURRENT_USER", "\"Caminho\"=\"ALHEIA.FDB\"\n"));
// Line 4 is the string without its closing quote.
inline const QByteArray kTruncada = Reg("[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ]\n\"Caminho\"=\"C:\\\\Dad");
// UTF-8 but for one byte of Windows-1252 in line 4: read as Windows-1252
// whole, its key "Módulos" would not be found.
inline const QByteArray kMaquinaComByteInvalido =
    Reg(Produto("HKEY_LOCAL_MACHINE", R"("Caminho"="C:\\Dados\\M#QUINA.FDB"
)")).replace('#', '\xC1');
inline const QByteArray kUtilizadorTruncada = Reg("[HKEY_CURRENT_USER\\SOFTWARE\\NTQ]\n\"Caminho\"=\"C:\\\\Dad");
// Exported on 64-bit Windows: the 32-bit product's keys are in the 32-bit view.
inline const QByteArray kMaquina64Bits = Reg(R"([HKEY_LOCAL_MACHINE\SOFTWARE\NTQ\Tarvo\Módulos\V\BaseDados]
"Caminho"="VISTA64.FDB"

[HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\NTQ\Tarvo\Módulos\V\BaseDados]
"Caminho"="VISTA32.FDB"
"FBU"="UTILIZADOR_32"
)");

enum class Mensagem { Nenhuma, HKLMNegado, HKCUNegado, MaquinaInvalida, UtilizadorInvalido, SemChaveHKLM, SemChaveHKCU };

// The message raised and logged; a malformed file is named by its path.
QString Texto(Mensagem mensagem, const QString& ficheiroMaquina, const QString& ficheiroUtilizador);

struct CasoSonda {
    const char* nome;
    Ficheiro maquina;
    Ficheiro utilizador;
    bool usaHKCU;
    Mensagem mensagem;
    QStringList bases;
    QString utilizadorBD;
    // Why the case has no counterpart in the real registry; nullptr where
    // both backends run it.
    const char* soFicheiros = nullptr;
};

void PrintTo(const CasoSonda& caso, std::ostream* saida);

inline const char kMalformado[] = "the registry editor refuses a malformed file";

inline const CasoSonda kCasosSonda[] = {
    {"AmbasAsRaizes_LeAMaquina", Legivel(kMaquinaCompleta), Legivel(kUtilizadorCompleta), false,
     Mensagem::Nenhuma, {"C:\\Dados\\MAQUINA.FDB"}, "UTILIZADOR_MAQUINA"},
    {"SoOUtilizador_LeOUtilizador", kAusente, Legivel(kUtilizadorCompleta), true, Mensagem::Nenhuma,
     {"C:\\Dados\\PESSOAL.FDB"}, "UTILIZADOR_PESSOAL"},
    {"MaquinaSemOFabricante_LeOUtilizador", Legivel(kMaquinaOutroFabricante), Legivel(kUtilizadorCompleta), true,
     Mensagem::Nenhuma, {"C:\\Dados\\PESSOAL.FDB"}, "UTILIZADOR_PESSOAL"},
    {"SeccoesDeOutraRaizNaoContam", Legivel(kMaquinaComRaizAlheia), Legivel(kUtilizadorCompleta), true,
     Mensagem::Nenhuma, {"C:\\Dados\\PESSOAL.FDB"}, "UTILIZADOR_PESSOAL",
     "the registry has no file per root: an imported section lands in the root it names"},
    {"MaquinaRecusada_MesmoComOUtilizadorCompleto", Recusado(kMaquinaCompleta), Legivel(kUtilizadorCompleta), true,
     Mensagem::HKLMNegado, {}, ""},
    // The per-user file is never read: its fault would be the message otherwise.
    {"MaquinaRecusada_UtilizadorNaoESondado", Recusado(kMaquinaCompleta), Legivel(kUtilizadorTruncada), true,
     Mensagem::HKLMNegado, {}, "", kMalformado},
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
     Mensagem::MaquinaInvalida, {}, "", kMalformado},
    {"MaquinaComUmByteInvalido_DizOFormatoENaoAChave", Legivel(kMaquinaComByteInvalido), Legivel(kUtilizadorCompleta),
     true, Mensagem::MaquinaInvalida, {}, "", kMalformado},
    {"UtilizadorTruncado", kAusente, Legivel(kUtilizadorTruncada), true, Mensagem::UtilizadorInvalido, {}, "",
     kMalformado},
    // On Windows the 64-bit registry editor imports it, so that both views
    // are filled as on the workstation that exported it.
    {"ExportacaoDe64Bits_LeAVista32Bits", Legivel(kMaquina64Bits), Legivel(kUtilizadorCompleta), false,
     Mensagem::Nenhuma, {"VISTA32.FDB"}, "UTILIZADOR_32"},
};
