#include "settings/FormatoInvalido.h"
#include "settings/LeitorFicheiroRegisto.h"
#include "settings/LeitorIni.h"

#include <cstddef>
#include <cstdint>

// Any bytes: a settings file is either read or refused with its line, never
// a crash, a hang or a leak.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    try {
        const ConteudoRegisto conteudo = LerFicheiroRegisto(bytes, QStringLiteral("HKEY_LOCAL_MACHINE"));
        for (const char* chave : {"SOFTWARE\\NTQ", "SOFTWARE\\WOW6432Node\\NTQ\\Tarvo\\Módulos\\V\\BaseDados",
                                  "SOFTWARE\\NTQ\\Tarvo\\Módulos\\V\\BaseDados", ""}) {
            if (const ChaveFicheiro* encontrada = conteudo.Chave(QString::fromUtf8(chave))) {
                for (const char* nome : {"Caminho", "FBU", "FBP", "Servidor", "Protocolo", ""})
                    encontrada->Valor(QString::fromUtf8(nome));
            }
        }
    } catch (const FormatoInvalido& erro) {
        if (erro.linha() < 1)
            __builtin_trap();
    }
    try {
        LerIni(bytes);
    } catch (const FormatoInvalido& erro) {
        if (erro.linha() < 1)
            __builtin_trap();
    }
    return 0;
}
