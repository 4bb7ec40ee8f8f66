#include "db/VersaoMotor.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// A value of isc_info_firebird_version holding these texts.
QByteArray Valor(std::initializer_list<QByteArray> textos)
{
    QByteArray valor(1, static_cast<char>(textos.size()));
    for (const QByteArray& texto : textos)
        valor += static_cast<char>(texto.size()) + texto;
    return valor;
}

} // namespace

// The first text is the engine's; the remote layers' after it are not read.
// Whatever the bytes, an answer or none, never a read past them.
TEST(VersaoMotor, DoPrimeiroTextoOuNenhuma)
{
    const QByteArray servidor = Valor({"LI-V3.0.11.33637 Firebird 3.0", "LI-V3.0.11.33637 Firebird 3.0/tcp (vm)/P15:C",
                                       "LI-V3.0.11.33637 Firebird 3.0/tcp (vm)/P15:C"});
    const struct {
        const char* nome;
        QByteArray valor;
        std::optional<QString> versao;
    } casos[] = {
        {"através de um servidor", servidor, QStringLiteral("3.0.11")},
        {"o motor embutido", Valor({"LI-V3.0.11.33637 Firebird 3.0"}), QStringLiteral("3.0.11")},
        {"de Windows, 2.5", Valor({"WI-V2.5.9.27139 Firebird 2.5"}), QStringLiteral("2.5.9")},
        {"uma versão de teste", Valor({"WI-T4.0.0.1963 Firebird 4.0 Release Candidate 1"}), QStringLiteral("4.0.0")},
        {"só o texto, sem nome", Valor({"LI-V5.0.1.1469"}), QStringLiteral("5.0.1")},
        {"vazio", QByteArray(), std::nullopt},
        {"nenhum texto", Valor({}), std::nullopt},
        {"a contagem sem textos", QByteArray(1, '\x03'), std::nullopt},
        {"cortado a meio do primeiro", servidor.left(12), std::nullopt},
        {"o primeiro texto vazio", Valor({QByteArray(), "LI-V3.0.11.33637 Firebird 3.0"}), std::nullopt},
        {"outra forma", Valor({"Firebird 3.0.11"}), std::nullopt},
        {"sem a compilação", Valor({"LI-V3.0.11 Firebird 3.0"}), std::nullopt},
        {"bytes quaisquer", Valor({QByteArray("\xff\x00\x80LI-V3.0.11.1", 14)}), std::nullopt},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(VersaoDoMotor(caso.valor), caso.versao) << caso.nome;
}
